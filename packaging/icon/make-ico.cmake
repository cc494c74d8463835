# Makes the Windows icon, calculatrice.ico, from calculatrice.svg beside it: run it from
# anywhere with "cmake -P packaging/icon/make-ico.cmake" after changing the drawing, and commit
# both. The icon is committed, so that the Windows program builds where no SVG renderer is
# installed. rsvg-convert (librsvg2-bin) draws each size, which is the same bytes every time
# with one librsvg; icotool (icoutils) packs them, the largest as PNG, the others as bitmaps,
# which every version of Windows reads. The drawings go to build/icon, which git ignores.
# -D OUTPUT=FILE writes the icon there instead, for CI, which compares it with the committed one.
cmake_minimum_required(VERSION 3.25)

# The sizes Windows asks for: the small icon and the title bar (16, 20, 24 at 100 to 150 %),
# the taskbar and Explorer's lists (32, 40, 48), its large icons (64, 256).
set(sizes 16 20 24 32 40 48 64 256)

set(here ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(work ${here}/../../build/icon ABSOLUTE)
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
    message(FATAL_ERROR "make-ico.cmake needs rsvg-convert and icotool: install librsvg2-bin "
        "and icoutils")
endif()

file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(images "")
foreach(size IN LISTS sizes)
    execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size}
            --output=${work}/${size}.png ${here}/calculatrice.svg
        COMMAND_ERROR_IS_FATAL ANY)
    if(size EQUAL 256)
        list(APPEND images --raw=${work}/${size}.png)
    else()
        list(APPEND images ${work}/${size}.png)
    endif()
endforeach()
if(NOT DEFINED OUTPUT)
    set(OUTPUT ${here}/calculatrice.ico)
endif()
execute_process(COMMAND ${ICOTOOL} --create --output=${OUTPUT} ${images}
    COMMAND_ERROR_IS_FATAL ANY)
