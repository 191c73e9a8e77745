// Reads any bytes as a Windows metafile.
#include "drawing/Metafile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QImage image = WmfToImage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return image.isNull() ? 0 : (image.width() > 0 ? 0 : 1);
}
