// Uploads of the lighting records. Global settings and lights are written
// into a scratch block at the offsets GL reported and sent with one
// glBufferSubData; a member is written only when all its bytes lie inside
// the scratch block, so a failed or inconsistent layout never makes a write
// go astray. Materials become constant vertex attributes 3 to 8.
#include "lighting/PhongRecords.h"

#include <GL/glew.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// GLSL reads a bool in a uniform block as a 32-bit word, with zero as false and anything else as
// true.
constexpr std::uint32_t kTrueWord = 0xFFFFFFFFu;
constexpr std::uint32_t kFalseWord = 0u;

// A block of bytes laid out by GL, filled member by member.
class ScratchBlock {
public:
    // The vector starts zeroed, so padding and skipped members are sent as zero bytes. A size of 0
    // or less gives an empty block, which the uploads test for before sending.
    explicit ScratchBlock(int size) : bytes(size > 0 ? static_cast<std::size_t>(size) : 0) {}

    bool IsEmpty() const { return bytes.empty(); }
    GLsizeiptr Size() const { return static_cast<GLsizeiptr>(bytes.size()); }
    const unsigned char* Data() const { return bytes.data(); }

    void WriteBool(int offset, bool value)
    {
        const std::uint32_t word = value ? kTrueWord : kFalseWord;
        // Four bytes go out, not sizeof(bool), so no stale neighbouring bytes end up in the
        // shader's word.
        WriteBytes(offset, &word, sizeof word);
    }
    void WriteInt(int offset, int value)
    {
        const std::int32_t word = value;
        WriteBytes(offset, &word, sizeof word);
    }
    void WriteFloat(int offset, float value) { WriteBytes(offset, &value, sizeof value); }
    // Narrows the doubles to floats and writes exactly 12 bytes. A layout may place a scalar
    // directly after a vec3, so writing a fourth float could overwrite it.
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
        // The order of the tests matters: a negative offset, such as the -1 GL gives for a name it
        // doesn't know, is rejected before the cast, and size is compared first so the subtraction
        // cannot wrap. In a 32-byte block a 12-byte vec3 fits at offset 20 but not at 21.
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

// Replaces block.Size() bytes from bufferOffset on and leaves the buffer bound to
// GL_UNIFORM_BUFFER. The indexed block bindings are not changed by this.
void SendToUniformBuffer(GLintptr bufferOffset, const ScratchBlock& block)
{
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, bufferOffset, block.Size(), block.Data());
}

}  // namespace

// Sends the whole block each time, starting at buffer offset 0, so changing one setting means
// uploading the full record.
void PhGlobalData::Upload() const
{
    ScratchBlock block(PhongPrograms.layout.globalBlockSize);
    if (block.IsEmpty()) {
        return;
    }
    const int* offsets = PhongPrograms.layout.globalOffsets;
    block.WriteVec3(offsets[phGlobalAmbientColorMember], GlobalAmbientColor);
    block.WriteInt(offsets[phNumLightsMember], NumLights);
    block.WriteBool(offsets[phLocalViewerMember], LocalViewer);
    block.WriteBool(offsets[phEnableEmissiveMember], EnableEmissive);
    block.WriteBool(offsets[phEnableDiffuseMember], EnableDiffuse);
    block.WriteBool(offsets[phEnableAmbientMember], EnableAmbient);
    block.WriteBool(offsets[phEnableSpecularMember], EnableSpecular);
    block.WriteBool(offsets[phUseHalfwayVectorMember], UseHalfwayVector);
    SendToUniformBuffer(0, block);
}

void PhLightData::Upload(int lightNumber) const
{
    // The assertion's text is part of its message: keep it as written.
    // clang-format off
    assert(0<=lightNumber && lightNumber < phMaxNumLights);
    // clang-format on
    ScratchBlock block(PhongPrograms.layout.lightStride);
    // A stride of 0 means there is no usable layout, so nothing is sent.
    if (block.IsEmpty()) {
        return;
    }
    const int* offsets = PhongPrograms.layout.lightOffsets;
    block.WriteBool(offsets[phIsEnabledMember], IsEnabled);
    block.WriteBool(offsets[phIsAttenuatedMember], IsAttenuated);
    block.WriteBool(offsets[phIsSpotLightMember], IsSpotLight);
    block.WriteBool(offsets[phIsDirectionalMember], IsDirectional);
    block.WriteVec3(offsets[phPositionMember], Position);
    block.WriteVec3(offsets[phAmbientColorMember], AmbientColor);
    block.WriteVec3(offsets[phDiffuseColorMember], DiffuseColor);
    block.WriteVec3(offsets[phSpecularColorMember], SpecularColor);
    block.WriteVec3(offsets[phSpotDirectionMember], SpotDirection);
    block.WriteFloat(offsets[phSpotCosCutoffMember], SpotCosCutoff);
    block.WriteFloat(offsets[phSpotExponentMember], SpotExponent);
    block.WriteFloat(offsets[phConstantAttenuationMember], ConstantAttenuation);
    block.WriteFloat(offsets[phLinearAttenuationMember], LinearAttenuation);
    block.WriteFloat(offsets[phQuadraticAttenuationMember], QuadraticAttenuation);
    // The member offsets are those of element 0, so the buffer offset alone selects the light.
    // With the array at 256 and a stride of 128, light 2 starts at 256 + 2 * 128 = 512.
    const GLintptr elementOffset =
        static_cast<GLintptr>(PhongPrograms.layout.lightArrayOffset) +
        static_cast<GLintptr>(lightNumber) * PhongPrograms.layout.lightStride;
    SendToUniformBuffer(elementOffset, block);
}

// Changes only this record; Upload must follow for the shaders to see it. The result is in eye
// coordinates, so it has to be computed again when the view matrix changes.
void PhLightData::SetPositionFromWorld(const Mat4d& viewMatrix, const Vec3d& worldPos)
{
    Position = viewMatrix.TransformPoint(worldPos);
    IsDirectional = false;
}

// These values are context state, not part of a program or the uniform buffer. They apply to later
// draws whose arrays for these attributes are disabled, until the next upload replaces them.
void PhMaterialData::Upload() const
{
    const auto sendColor = [](GLuint location, const Vec3d& c) {
        const float floats[3] = {static_cast<float>(c.x), static_cast<float>(c.y),
                                 static_cast<float>(c.z)};
        glVertexAttrib3fv(location, floats);
    };
    sendColor(phEmissiveColorLocation, EmissiveColor);
    sendColor(phAmbientColorLocation, AmbientColor);
    sendColor(phDiffuseColorLocation, DiffuseColor);
    sendColor(phSpecularColorLocation, SpecularColor);
    glVertexAttrib1f(phSpecularExponentLocation, SpecularExponent);
    glVertexAttrib1f(phUseFresnelLocation, UseFresnel ? 1.0f : 0.0f);
}
