// Loaded into the calculator ahead of the C library (LD_PRELOAD), makes the first allocation of
// a stream buffer's size fail, as when memory runs out while the streams set up their buffers.

#include <cstddef>
#include <dlfcn.h>

namespace {
// GNU's C++ library gives each standard stream a buffer of BUFSIZ bytes.
constexpr std::size_t taille_visee = 8192;
bool deja_refusee = false;
} // namespace

extern "C" void* malloc(std::size_t taille)
{
    using allocation = void* (*)(std::size_t);
    static const auto suivante = reinterpret_cast<allocation>(dlsym(RTLD_NEXT, "malloc"));
    if (taille == taille_visee && !deja_refusee) {
        deja_refusee = true;
        return nullptr;
    }
    return suivante(taille);
}
