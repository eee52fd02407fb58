// Buffer read-back through GL_COPY_READ_BUFFER, whose previous binding is
// put back afterwards.
#include "tests/support/GlBufferReadback.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

// Binds `buffer` to the copy-read point for the life of the object.
class CopyReadBinding {
public:
    explicit CopyReadBinding(unsigned int buffer)
    {
        // The old binding has to be read before the next line replaces it.
        glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
        glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    }
    ~CopyReadBinding() { glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous)); }
    // A copy would restore the old binding a second time, perhaps over a later one.
    CopyReadBinding(const CopyReadBinding&) = delete;
    CopyReadBinding& operator=(const CopyReadBinding&) = delete;

private:
    GLint previous = 0;
};

}  // namespace

int BufferSize(unsigned int buffer)
{
    const CopyReadBinding binding(buffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

std::vector<unsigned char> ReadBufferBytes(unsigned int buffer)
{
    // BufferSize() binds and restores on its own, so its binding has ended before the one below
    // begins.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(BufferSize(buffer)));
    const CopyReadBinding binding(buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    return bytes;
}

// The sign is tested before the cast, which would turn a negative offset into a huge one. With 5
// bytes read, offset 1 passes (1 + 4 <= 5) and offset 2 fails. The bytes are copied with memcpy
// because an offset need not be aligned.
unsigned int WordAt(const std::vector<unsigned char>& bytes, int offset)
{
    unsigned int word = 0;
    if (offset >= 0 && static_cast<std::size_t>(offset) + sizeof word <= bytes.size()) {
        std::memcpy(&word, bytes.data() + offset, sizeof word);
    } else {
        ADD_FAILURE() << "offset " << offset << " outside the " << bytes.size() << " bytes read";
    }
    return word;
}

float FloatAt(const std::vector<unsigned char>& bytes, int offset)
{
    const unsigned int word = WordAt(bytes, offset);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Comparing bits tells 0.0f from -0.0f, which compare equal as floats.
unsigned int BitsOf(float value)
{
    unsigned int word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}
