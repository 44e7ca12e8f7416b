// RIFF's little-endian fields written byte by byte, whatever the machine's byte order.
#include "hosts/headless/wav_writer.h"

#include <vector>

#include "platform/pc/output_file.h"
#include "platform/pc/speaker_synthesis.h"

namespace {

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size counts everything after its own first 8 bytes, so 36 header bytes share the 32-bit
// field with the samples: 4294967295 - 36 = 4294967259.
constexpr uint64_t kLargestData = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  // Low half first: 0x12345678 goes out as 78 56 34 12.
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

std::vector<unsigned char> Header(uint32_t dataBytes) {
  std::vector<unsigned char> h;
  PutTag(h, "RIFF");
  Put32(h, kHeaderBytes - 8 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);  // the format chunk's size
  Put16(h, 1);   // PCM
  Put16(h, 1);   // mono
  Put32(h, kSpeakerRate_hz);
  Put32(h, kSpeakerRate_hz * 2);  // bytes a second
  Put16(h, 2);                    // bytes a frame
  Put16(h, 16);                   // bits a sample
  PutTag(h, "data");
  Put32(h, dataBytes);
  return h;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::Open(const std::string& path, std::string& error) {
  file_ = OpenOutputFile(path, error);
  if (file_ == nullptr) return false;
  // A header with zero sizes holds the first 44 bytes, so the samples land behind it and Close can
  // overwrite it in place.
  const std::vector<unsigned char> header = Header(0);
  // A failed write here still returns true; it is kept in failed_, which stops later writes and
  // makes Close return false.
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return true;
}

void WavWriter::Write(const int16_t* samples, int count) {
  if (file_ == nullptr || failed_) return;
  dataBytes_ += 2ull * static_cast<uint64_t>(count);
  // The count is 64-bit, so it passes the limit without wrapping.
  if (dataBytes_ > kLargestData) {
    failed_ = true;
    return;
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(2 * static_cast<std::size_t>(count));
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE, written FE FF.
  for (int i = 0; i < count; ++i) Put16(bytes, static_cast<uint16_t>(samples[i]));
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
}

bool WavWriter::Close() {
  if (file_ == nullptr) return false;
  if (!failed_) {
    // The narrowing loses nothing: Write sets failed_ once the count exceeds kLargestData.
    const std::vector<unsigned char> header = Header(static_cast<uint32_t>(dataBytes_));
    failed_ = std::fseek(file_, 0, SEEK_SET) != 0 ||
              std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  }
  // fclose stands first so that it runs even after a failure; its flush can itself fail.
  failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  return !failed_;
}
