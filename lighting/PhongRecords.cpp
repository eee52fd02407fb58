// Uploads of the lighting records. Global settings and lights are written
// into a scratch block at the offsets GL reported and sent with one
// glBufferSubData; a member is written only when all its bytes lie inside
// the scratch block, so a failed or inconsistent layout never makes a write
// go astray. Materials become constant vertex attributes 3 to 8.
#include "PhongRecords.h"

#include <GL/glew.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kTrueWord = 0xFFFFFFFFu;
constexpr std::uint32_t kFalseWord = 0u;

constexpr GLuint kEmissiveLocation = 3;
constexpr GLuint kAmbientLocation = 4;
constexpr GLuint kDiffuseLocation = 5;
constexpr GLuint kSpecularLocation = 6;
constexpr GLuint kSpecularExponentLocation = 7;
constexpr GLuint kUseFresnelLocation = 8;

// A block of bytes laid out by GL, filled member by member.
class ScratchBlock {
public:
    explicit ScratchBlock(int size) : bytes(size > 0 ? static_cast<std::size_t>(size) : 0) {}

    bool IsEmpty() const { return bytes.empty(); }
    GLsizeiptr Size() const { return static_cast<GLsizeiptr>(bytes.size()); }
    const unsigned char* Data() const { return bytes.data(); }

    void WriteBool(int offset, bool value)
    {
        const std::uint32_t word = value ? kTrueWord : kFalseWord;
        WriteBytes(offset, &word, sizeof word);
    }
    void WriteInt(int offset, int value)
    {
        const std::int32_t word = value;
        WriteBytes(offset, &word, sizeof word);
    }
    void WriteFloat(int offset, float value) { WriteBytes(offset, &value, sizeof value); }
    void WriteVec3(int offset, const Vec3d& v)
    {
        const float floats[3] = {static_cast<float>(v.x), static_cast<float>(v.y),
                                 static_cast<float>(v.z)};
        WriteBytes(offset, floats, sizeof floats);
    }

private:
    // [offset, offset + size) must lie inside [0, bytes.size()).
    bool Fits(int offset, std::size_t size) const
    {
        return offset >= 0 && size <= bytes.size() &&
               static_cast<std::size_t>(offset) <= bytes.size() - size;
    }
    void WriteBytes(int offset, const void* source, std::size_t size)
    {
        if (Fits(offset, size)) {
            std::memcpy(bytes.data() + offset, source, size);
        }
    }

    std::vector<unsigned char> bytes;
};

void SendToUniformBuffer(GLintptr bufferOffset, const ScratchBlock& block)
{
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, bufferOffset, block.Size(), block.Data());
}

}  // namespace

void PhGlobalData::Upload() const
{
    ScratchBlock block(PhongPrograms.globalBlockSize);
    if (block.IsEmpty()) {
        return;
    }
    const int* offsets = PhongPrograms.globalOffsets;
    block.WriteVec3(offsets[0], GlobalAmbientColor);
    block.WriteInt(offsets[1], NumLights);
    block.WriteBool(offsets[2], LocalViewer);
    block.WriteBool(offsets[3], EnableEmissive);
    block.WriteBool(offsets[4], EnableDiffuse);
    block.WriteBool(offsets[5], EnableAmbient);
    block.WriteBool(offsets[6], EnableSpecular);
    block.WriteBool(offsets[7], UseHalfwayVector);
    SendToUniformBuffer(0, block);
}

void PhLightData::Upload(int lightNumber) const
{
    // The assertion's text is part of its message: keep it as written.
    // clang-format off
    assert(0<=lightNumber && lightNumber < phMaxNumLights);
    // clang-format on
    ScratchBlock block(PhongPrograms.lightStride);
    if (block.IsEmpty()) {
        return;
    }
    const int* offsets = PhongPrograms.lightOffsets;
    block.WriteBool(offsets[0], IsEnabled);
    block.WriteBool(offsets[1], IsAttenuated);
    block.WriteBool(offsets[2], IsSpotLight);
    block.WriteBool(offsets[3], IsDirectional);
    block.WriteVec3(offsets[4], Position);
    block.WriteVec3(offsets[5], AmbientColor);
    block.WriteVec3(offsets[6], DiffuseColor);
    block.WriteVec3(offsets[7], SpecularColor);
    block.WriteVec3(offsets[8], SpotDirection);
    block.WriteFloat(offsets[9], SpotCosCutoff);
    block.WriteFloat(offsets[10], SpotExponent);
    block.WriteFloat(offsets[11], ConstantAttenuation);
    block.WriteFloat(offsets[12], LinearAttenuation);
    block.WriteFloat(offsets[13], QuadraticAttenuation);
    const GLintptr elementOffset = static_cast<GLintptr>(PhongPrograms.lightArrayOffset) +
                                   static_cast<GLintptr>(lightNumber) * PhongPrograms.lightStride;
    SendToUniformBuffer(elementOffset, block);
}

void PhLightData::SetPositionFromWorld(const Mat4d& viewMatrix, const Vec3d& worldPos)
{
    Position = viewMatrix.TransformPoint(worldPos);
    IsDirectional = false;
}

void PhMaterialData::Upload() const
{
    const auto sendColor = [](GLuint location, const Vec3d& c) {
        const float floats[3] = {static_cast<float>(c.x), static_cast<float>(c.y),
                                 static_cast<float>(c.z)};
        glVertexAttrib3fv(location, floats);
    };
    sendColor(kEmissiveLocation, EmissiveColor);
    sendColor(kAmbientLocation, AmbientColor);
    sendColor(kDiffuseLocation, DiffuseColor);
    sendColor(kSpecularLocation, SpecularColor);
    glVertexAttrib1f(kSpecularExponentLocation, SpecularExponent);
    glVertexAttrib1f(kUseFresnelLocation, UseFresnel ? 1.0f : 0.0f);
}
