// Reading GL buffer objects back into plain memory, and the words and
// floats at byte offsets of what was read.
#pragma once

#include <cstring>
#include <vector>

// The whole storage of `buffer`, read through the copy-read binding point
// so that no binding the code under test uses is disturbed.
std::vector<unsigned char> ReadBufferBytes(unsigned int buffer);

// The same, as values of type T (a trailing partial value is dropped).
template <typename T>
std::vector<T> ReadBufferAs(unsigned int buffer)
{
    const std::vector<unsigned char> bytes = ReadBufferBytes(buffer);
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// Size in bytes of the storage of `buffer`.
int BufferSize(unsigned int buffer);

// 32-bit words and floats at a byte offset of read-back bytes; an offset
// outside them fails the calling test and gives 0.
unsigned int WordAt(const std::vector<unsigned char>& bytes, int offset);
float FloatAt(const std::vector<unsigned char>& bytes, int offset);
// Bit pattern of a float, to compare floats exactly.
unsigned int BitsOf(float value);
