# The Linux program is hardened as Debian 12 hardens its own, with the flags that
# dpkg-buildflags gives for hardening=+all: fortified library calls, a stack protector, format
# strings checked, relocations read-only and bound at start; position-independent code is the
# compilers' default there. packaging/check-packages proves them on the programs that ship
# (hardening-check, lintian). Debug builds, which fortified calls warn about, go without. A
# compiler that fortifies by default takes this level without a warning that it is redefined.

set(shipped $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
target_compile_options(calculatrice PRIVATE $<${shipped}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
    -fstack-protector-strong -Wformat -Werror=format-security>)
target_link_options(calculatrice PRIVATE $<${shipped}:LINKER:-z,relro LINKER:-z,now>)
