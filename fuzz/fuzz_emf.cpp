// libFuzzer target: the enhanced metafile reader and player.
#include "picturefuzzer.h"

#include "picture/metafile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return novu::fuzz::startApplication(novu::fuzz::Application::Gui, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return novu::fuzz::loadOnce(novu::loadEnhancedMetafile, data, size);
}
