# The application's icon, drawn at build time from ui/kelvra-admin.svg by
# Debian's own tools: PNGs at the sizes desktops look for (rsvg-convert), and
# the Windows icon made of them (icotool).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(KELVRA_ICON_SVG ${PROJECT_SOURCE_DIR}/ui/kelvra-admin.svg)
set(KELVRA_ICON_SIZES 16 24 32 48 64 128 256)
# Of them, the sizes the Qt window carries in itself, as window managers draw
# a window's icon.
set(KELVRA_WINDOW_ICON_SIZES 16 32 48)

# Sets `out` to the PNG files, drawn into the build tree's icons/ folder.
function(kelvra_icon_pngs out)
    set(pngs)
    foreach(size IN LISTS KELVRA_ICON_SIZES)
        set(png ${PROJECT_BINARY_DIR}/icons/kelvra-admin-${size}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
                           COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KELVRA_ICON_SVG}
                           DEPENDS ${KELVRA_ICON_SVG})
        list(APPEND pngs ${png})
    endforeach()
    set(${out} ${pngs} PARENT_SCOPE)
endfunction()

# Sets `out` to the Windows icon, made of the sizes Windows draws itself.
function(kelvra_windows_icon out)
    find_program(ICOTOOL icotool REQUIRED)
    kelvra_icon_pngs(pngs)
    set(ico ${PROJECT_BINARY_DIR}/icons/kelvra-admin.ico)
    set(wanted)
    foreach(size 16 24 32 48 256)
        list(APPEND wanted ${PROJECT_BINARY_DIR}/icons/kelvra-admin-${size}.png)
    endforeach()
    # 256 px kept as PNG inside the icon, as Windows' own icons do.
    add_custom_command(OUTPUT ${ico}
                       COMMAND ${ICOTOOL} -c -o ${ico} ${PROJECT_BINARY_DIR}/icons/kelvra-admin-16.png
                               ${PROJECT_BINARY_DIR}/icons/kelvra-admin-24.png
                               ${PROJECT_BINARY_DIR}/icons/kelvra-admin-32.png
                               ${PROJECT_BINARY_DIR}/icons/kelvra-admin-48.png
                               -r ${PROJECT_BINARY_DIR}/icons/kelvra-admin-256.png
                       DEPENDS ${wanted})
    set(${out} ${ico} PARENT_SCOPE)
endfunction()
