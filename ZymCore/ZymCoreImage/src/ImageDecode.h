// Checked decoding of untrusted image bytes, and the FreeImage message of the current thread.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZymCore
{

// A bitmap with its pixels, or null with the reason in `error`. The format must be an accepted
// one and the header within the limits of AImage before the pixels are decoded.
FIBITMAP* DecodeImage(const unsigned char* data, size_t size, std::string& error);

// Whether a bitmap of these dimensions is within the limits; the reason when it is not.
bool CheckImageSize(int64_t width, int64_t height, int64_t bitsPerPixel, std::string& error);

// The last message FreeImage reported on this thread since the previous call, then forgets it.
std::string TakeFreeImageMessage();
void KeepFreeImageMessage(const char* message);

} // namespace ZymCore
