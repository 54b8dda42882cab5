// libFuzzer target: the bitmap reader.
#include "picturefuzzer.h"

#include "picture/bmp.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return novu::fuzz::startApplication(novu::fuzz::Application::Core, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return novu::fuzz::loadOnce(novu::loadBitmap, data, size);
}
