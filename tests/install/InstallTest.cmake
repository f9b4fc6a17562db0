# Installs the build into a fresh prefix and checks what landed there: exactly the expected
# files, an installed brv that answers --version, a desktop entry and metainfo that their
# checkers accept, and manual pages that groff reads without a warning.
# cmake -DBUILD_DIR=... -DPREFIX=... -DGUI=ON|OFF -DVERSION=... [-DDESKTOP_VALIDATE=...]
#       [-DAPPSTREAMCLI=...] [-DGROFF=...] -P InstallTest.cmake

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

set(id com.example.Brevitor)
set(expected bin/brv-cli share/man/man1/brv-cli.1.gz)
if(GUI)
    list(APPEND expected
        bin/brv
        share/man/man1/brv.1.gz
        share/brevitor/brv.chm
        share/brevitor/brv-en.chm
        share/brevitor/translations/brv_en.qm
        share/applications/${id}.desktop
        share/metainfo/${id}.metainfo.xml
        share/icons/hicolor/scalable/apps/${id}.svg)
    foreach(size 16 22 24 32 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
    endforeach()
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

run(${PREFIX}/bin/brv-cli --help)
if(NOT GUI)
    return()
endif()

run(${PREFIX}/bin/brv --version)
if(NOT out STREQUAL "brv ${VERSION}\n")
    message(FATAL_ERROR "brv --version printed '${out}'")
endif()

foreach(tool DESKTOP_VALIDATE APPSTREAMCLI GROFF)
    if(NOT ${tool})
        message(FATAL_ERROR "${tool} is not installed (scripts/install-deps.sh installs it)")
    endif()
endforeach()
# Both checkers print hints even when they pass; a warning or an error fails them.
run(${DESKTOP_VALIDATE} ${PREFIX}/share/applications/${id}.desktop)
run(${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml)
foreach(page brv brv-cli)
    run(gzip -dc ${PREFIX}/share/man/man1/${page}.1.gz)
    set(source ${PREFIX}/${page}.1)
    file(WRITE ${source} "${out}")
    run(${GROFF} -man -ww -z -Tutf8 ${source})
    if(NOT err STREQUAL "")
        message(FATAL_ERROR "groff on ${page}.1:\n${err}")
    endif()
endforeach()
