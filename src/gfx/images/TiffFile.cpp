// Reading and writing TIFF images.
#include "gfx/images/TiffFile.h"

#include <tiffio.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace moxtrell::gfx {
namespace {

// libtiff reports through stderr by default; the caller turns failures into result codes.
void Quiet(const char*, const char*, va_list) {}

// While alive, this swaps libtiff's process-wide error and warning handlers for Quiet and restores
// the previous ones on destruction, so every exit path is covered.
struct Silence {
  Silence() : errors(TIFFSetErrorHandler(Quiet)), warnings(TIFFSetWarningHandler(Quiet)) {}
  ~Silence() {
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
  }
  TIFFErrorHandler errors;
  TIFFErrorHandler warnings;
};

}  // namespace

// Little-endian "II" or big-endian "MM", followed by 42 in that byte order.
bool TiffFile::IsTiff(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                               (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
}

// Reads from the path, not from the bytes the caller already checked; libtiff opens the file
// again.
bool TiffFile::Read(const std::string& path, ImageData* image) {
  Silence silence;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return false;
  std::uint32_t width = 0, height = 0;
  // Defaults for tags the file may lack. Photometric is read without a default, so a missing tag
  // leaves RGB.
  std::uint16_t bits = 8, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_RGB,
                format = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT;
  // Missing size tags leave 0, which the size check below rejects.
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  // A compression this libtiff cannot decode would read as nothing at all.
  if (TIFFIsCODECConfigured(compression) == 0) {
    TIFFClose(tiff);
    return false;
  }
  // Every early return closes the handle first.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    TIFFClose(tiff);
    return false;
  }
  image->width = width;
  image->height = height;
  image->levels = 1;
  image->slices = 1;
  image->subresources.assign(1, {});
  std::vector<std::uint8_t>& texels = image->subresources[0];

  // Only contiguous, top-left RGBA with 8- or 16-bit unsigned or 32-bit float samples is copied
  // row by row in its own format. Anything else is converted through libtiff's RGBA raster to 8
  // bits.
  const bool direct = photometric == PHOTOMETRIC_RGB && samples == 4 && planar == PLANARCONFIG_CONTIG &&
                      orientation == ORIENTATION_TOPLEFT &&
                      ((bits == 8 && format == SAMPLEFORMAT_UINT) || (bits == 16 && format == SAMPLEFORMAT_UINT) ||
                       (bits == 32 && format == SAMPLEFORMAT_IEEEFP));
  bool ok = true;
  if (direct) {
    image->format = bits == 8 ? Format::R8G8B8A8_UNORM
                              : (bits == 16 ? Format::R16G16B16A16_UNORM : Format::R32G32B32A32_FLOAT);
    const std::size_t row = static_cast<std::size_t>(width) * 4 * (bits / 8);
    // Each scanline must be exactly one packed row. For example, width 100 at 16 bits gives 100 *
    // 4 * 2 = 800 bytes.
    if (static_cast<std::size_t>(TIFFScanlineSize(tiff)) != row) {
      ok = false;
    } else {
      texels.resize(row * height);
      // TIFFReadScanline returns -1 on error, and the loop stops at the first failed row.
      for (std::uint32_t y = 0; ok && y < height; ++y) ok = TIFFReadScanline(tiff, texels.data() + y * row, y) >= 0;
    }
  } else {
    image->format = Format::R8G8B8A8_UNORM;
    // One packed 32-bit RGBA value per pixel; TIFFGetR and its siblings unpack the channels below.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // Stop at the first strip that does not decode, instead of leaving it blank.
    ok = TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) != 0;
    if (ok) {
      texels.resize(raster.size() * 4);
      for (std::size_t i = 0; i < raster.size(); ++i) {
        texels[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
        texels[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
        texels[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
        texels[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
      }
    }
  }
  // On failure, image already holds its size and format; the caller must rely only on the returned
  // value.
  TIFFClose(tiff);
  return ok;
}

namespace {

// Takes ownership of tiff and always closes it. A null from a failed open simply returns false.
bool WriteInto(TIFF* tiff, std::uint32_t width, std::uint32_t height, bool floats,
               const std::vector<std::uint8_t>& texels) {
  if (tiff == nullptr) return false;
  // Bytes per row: width * 4 samples * 1 or 4 bytes, so width 64 as floats is 1024.
  const std::size_t row = static_cast<std::size_t>(width) * 4 * (floats ? 4 : 1);
  // Marks the fourth sample as unassociated (straight) alpha.
  const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, floats ? 32 : 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, floats ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // An argument of 0 lets libtiff choose its default rows per strip.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  std::vector<std::uint8_t> line(row);
  bool ok = true;
  for (std::uint32_t y = 0; ok && y < height; ++y) {
    // TIFFWriteScanline takes a non-const buffer, so each row is copied out of the const texels
    // first.
    std::memcpy(line.data(), texels.data() + y * row, row);
    ok = TIFFWriteScanline(tiff, line.data(), y, 0) >= 0;
  }
  // The last strips and the directory are written here: a full disk shows only now.
  if (ok && TIFFFlush(tiff) != 1) ok = false;
  TIFFClose(tiff);
  return ok;
}

// Texels may be longer than needed; only the first row * height bytes are written.
bool Fits(std::uint32_t width, std::uint32_t height, bool floats, const std::vector<std::uint8_t>& texels) {
  const std::size_t row = static_cast<std::size_t>(width) * 4 * (floats ? 4 : 1);
  return width != 0 && height != 0 && texels.size() >= row * height;
}

}  // namespace

bool TiffFile::Write(const std::string& path, std::uint32_t width, std::uint32_t height, bool floats,
                     const std::vector<std::uint8_t>& texels) {
  // Checked before opening, so a bad call never creates or truncates the file.
  if (!Fits(width, height, floats, texels)) return false;
  Silence silence;
  // Mode "w" creates or truncates the path. WriteInto handles a null handle.
  return WriteInto(TIFFOpen(path.c_str(), "w"), width, height, floats, texels);
}

bool TiffFile::Write(int descriptor, std::uint32_t width, std::uint32_t height, bool floats,
                     const std::vector<std::uint8_t>& texels) {
  if (!Fits(width, height, floats, texels)) return false;
  // libtiff closes what it was given: a copy of the descriptor, so the caller's stays open.
  const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  // F_DUPFD_CLOEXEC also closes the copy in any program this process executes.
  if (copy < 0) return false;
  Silence silence;
  // The name is only used in libtiff's messages.
  TIFF* tiff = TIFFFdOpen(copy, "texture.tiff", "w");
  if (tiff == nullptr) {
    // libtiff did not take the copy, so it is closed here.
    close(copy);
    return false;
  }
  // Closing the handle inside WriteInto also closes the copy.
  return WriteInto(tiff, width, height, floats, texels);
}

}  // namespace moxtrell::gfx
