# What only Linux builds do: the desktop entry, icons and AppStream
# metadata, the Debian package, and the tests of the real program in an X
# server and of the package. Included by the top CMakeLists.txt for
# CMAKE_SYSTEM_NAME Linux; the folders call the vt_platform_* hooks at
# their place.
include(GNUInstallDirs)

# The desktop shows the scalable icon.
set(VT_PLATFORM_SVG_ICON ON)

# In packaging/: the install rules and CPack's DEB settings. A macro, so
# that the CPACK_* variables are set where include(CPack) reads them.
macro(vt_platform_packaging)
    configure_file(linux/${VT_APP_ID}.metainfo.xml.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${VT_APP_ID}.metainfo.xml @ONLY)
    set(VT_DESKTOP_FILE ${CMAKE_CURRENT_SOURCE_DIR}/linux/${VT_APP_ID}.desktop PARENT_SCOPE)
    set(VT_METAINFO_FILE ${CMAKE_CURRENT_BINARY_DIR}/${VT_APP_ID}.metainfo.xml PARENT_SCOPE)

    install(TARGETS vorlen-tisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES linux/${VT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VT_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${VT_RENDERED}/icon-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${VT_APP_ID}.png)
    endforeach()
    install(FILES ${VT_RENDERED}/icon.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${VT_APP_ID}.svg)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # What library scanning cannot see: the fallback font for Cyrillic, the
    # shell's opener for the About window's links, Qt's X11 and Wayland plugins.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils, qt6-qpa-plugins")
endmacro()

# In tests/: a GoogleTest program's tests, one CTest test each, with
# PREFIX before their names and ARGS after the program.
function(vt_add_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "ARGS")
    set(prefix)
    if(arg_PREFIX)
        set(prefix TEST_PREFIX ${arg_PREFIX}.)
    endif()
    set(args)
    if(arg_ARGS)
        set(args EXTRA_ARGS ${arg_ARGS})
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${prefix} ${args})
endfunction()

# In tests/, after the widget tests.
function(vt_platform_tests)
    # End to end: the real program under Xvfb, driven with xdotool.
    add_executable(screenshot e2e/ScreenShot.cpp)
    target_link_libraries(screenshot PRIVATE Qt6::Gui)

    add_library(e2e_support STATIC
        e2e/Program.cpp e2e/Program.h
        e2e/SessionBus.cpp e2e/SessionBus.h
        e2e/XServer.cpp e2e/XServer.h
    )
    target_include_directories(e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
    target_link_libraries(e2e_support PUBLIC test_support)

    add_executable(e2e_tests e2e/GameE2ETest.cpp)
    target_link_libraries(e2e_tests PRIVATE e2e_support artwork keep)
    # The main window's layout, to find the board on the screen.
    target_include_directories(e2e_tests PRIVATE ${PROJECT_SOURCE_DIR}/ui)
    target_compile_definitions(e2e_tests PRIVATE
        VT_GAME="$<TARGET_FILE:vorlen-tisk>"
        VT_SCREENSHOT="$<TARGET_FILE:screenshot>"
        VT_WINE_RUN="${PROJECT_SOURCE_DIR}/cmake/wine-run.sh")
    add_dependencies(e2e_tests vorlen-tisk screenshot)
    gtest_discover_tests(e2e_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 LABELS e2e)

    # A whole game by keys, heard by an assistive program on a private AT-SPI
    # bus (pyatspi); Debian's python3, which has the bindings. Labelled apart
    # from e2e, whose tests the Windows stage runs against the Windows build.
    add_test(NAME ScreenReaderE2E.WholeGameHeardKeyByKey
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ScreenReaderE2E.py
                $<TARGET_FILE:vorlen-tisk>)
    # It runs alone, as the Orca checks below do: beside a full parallel
    # run on nine busy cores a menu's caption now and then went unheard
    # (1 run in 10).
    set_tests_properties(ScreenReaderE2E.WholeGameHeardKeyByKey PROPERTIES
        TIMEOUT 300 LABELS screen-reader PASS_REGULAR_EXPRESSION "OK: a whole game heard"
        RUN_SERIAL TRUE)
    # The same keys with Orca listening, checked against what it says, Orca
    # speaking to a silent speech server of the test's own; skipped, saying
    # so and why, while another Orca of the same user runs on the machine.
    # Each Orca check runs alone (RUN_SERIAL), on a machine as quiet as a
    # player's: while a reader listens, Qt holds every key back until the
    # reader has looked at it but acts on it after 100 ms without an
    # answer, and a reader that looks at a key only after its result takes
    # the new focus as its own without a word. Beside a full parallel run
    # (load 30 on 15 cores, sanitizer build) Orca took longer than that.
    add_test(NAME ScreenReaderE2E.OrcaSaysEveryKeysResult
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ScreenReaderE2E.py
                $<TARGET_FILE:vorlen-tisk> --orca)
    set_tests_properties(ScreenReaderE2E.OrcaSaysEveryKeysResult PROPERTIES
        TIMEOUT 300 LABELS screen-reader SKIP_RETURN_CODE 77 RESOURCE_LOCK orca RUN_SERIAL TRUE)
    # The other windows and the keys that change nothing on the board, with
    # Orca listening: the options dialog, the champions, About. One Orca
    # per user runs on a machine: the Orca tests never run side by side.
    add_test(NAME ScreenReaderE2E.OrcaHearsEveryWindow
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/WindowsHeardE2E.py
                $<TARGET_FILE:vorlen-tisk>)
    set_tests_properties(ScreenReaderE2E.OrcaHearsEveryWindow PROPERTIES
        TIMEOUT 300 LABELS screen-reader SKIP_RETURN_CODE 77 RESOURCE_LOCK orca RUN_SERIAL TRUE)
    # The statistics window's tables by keys, heard on the bus and by Orca.
    add_test(NAME StatisticsScreenReaderE2E.TablesHeardByRowAndColumn
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/StatisticsScreenReaderE2E.py
                $<TARGET_FILE:vorlen-tisk>)
    set_tests_properties(StatisticsScreenReaderE2E.TablesHeardByRowAndColumn PROPERTIES
        TIMEOUT 300 LABELS screen-reader PASS_REGULAR_EXPRESSION "OK: the statistics heard"
        RUN_SERIAL TRUE)
    add_test(NAME StatisticsScreenReaderE2E.OrcaSaysRowsAndColumns
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/StatisticsScreenReaderE2E.py
                $<TARGET_FILE:vorlen-tisk> --orca)
    set_tests_properties(StatisticsScreenReaderE2E.OrcaSaysRowsAndColumns PROPERTIES
        TIMEOUT 300 LABELS screen-reader SKIP_RETURN_CODE 77 RESOURCE_LOCK orca RUN_SERIAL TRUE)

    # The desktop files and the Debian package; not in the sanitizer build,
    # whose program is not the one players get.
    if(NOT VT_SANITIZE)
        add_executable(package_tests package/PackageTest.cpp)
        target_link_libraries(package_tests PRIVATE e2e_support GTest::gtest_main)
        target_compile_definitions(package_tests PRIVATE
            VT_BINARY_DIR="${PROJECT_BINARY_DIR}"
            VT_DESKTOP_FILE="${VT_DESKTOP_FILE}"
            VT_METAINFO_FILE="${VT_METAINFO_FILE}")
        add_dependencies(package_tests vorlen-tisk rendered-assets)
        gtest_discover_tests(package_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES TIMEOUT 600 LABELS package)
    endif()
endfunction()
