# What only Windows builds do: the program's resources, the installer and
# the ZIP, and the widget tests once more on the system's own windows.
# Included by the top CMakeLists.txt for CMAKE_SYSTEM_NAME Windows; the
# folders call the vt_platform_* hooks at their place.

# Windows has no use for the scalable icon, and so needs no QtSvg.
set(VT_PLATFORM_SVG_ICON OFF)

# In packaging/: the program's icon and VERSIONINFO, its install rules and
# CPack's NSIS and ZIP settings. A macro, so that the CPACK_* variables are
# set where include(CPack) reads them.
macro(vt_platform_packaging)
    # The program's icon and a VERSIONINFO of 1,1,0,11.
    set(VT_ICO ${VT_RENDERED}/icon.ico)
    file(TO_NATIVE_PATH "${VT_ICO}" VT_ICO)
    string(REPLACE "\\" "\\\\" VT_ICO "${VT_ICO}")
    configure_file(windows/vorlen-tisk.rc.in ${CMAKE_CURRENT_BINARY_DIR}/vorlen-tisk.rc @ONLY)
    target_sources(vorlen-tisk PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vorlen-tisk.rc)
    add_dependencies(vorlen-tisk rendered-assets)

    install(TARGETS vorlen-tisk RUNTIME DESTINATION .)
    if(CMAKE_CROSSCOMPILING)
        # A cross build has no windeployqt: Qt's libraries, the plugins the
        # game loads (found beside the program, as windeployqt lays them
        # out) and the compiler's runtime come from where Qt and the
        # toolchain keep them.
        set(qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
        set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
        install(FILES ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll
                DESTINATION .)
        install(FILES ${qt_plugins}/platforms/qwindows.dll DESTINATION platforms)
        install(FILES ${qt_plugins}/styles/qwindowsvistastyle.dll DESTINATION styles)
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
                message(FATAL_ERROR "The compiler does not know where ${dll} is")
            endif()
            install(FILES ${path} DESTINATION .)
        endforeach()
    else()
        # Qt's libraries and plugins beside the program, by windeployqt.
        # Qt 6.4 names the script's variable FILENAME_VARIABLE (6.5 renamed it).
        qt_generate_deploy_app_script(TARGET vorlen-tisk
            FILENAME_VARIABLE vt_deploy_script
            NO_UNSUPPORTED_PLATFORM_ERROR)
        install(SCRIPT ${vt_deploy_script})
    endif()

    set(CPACK_GENERATOR NSIS ZIP)
    set(CPACK_STRIP_FILES ON) # the program without its debugging information
    set(CPACK_NSIS_DISPLAY_NAME "Ворлен Тиск")
    set(CPACK_NSIS_PACKAGE_NAME "Ворлен Тиск")
    set(CPACK_NSIS_MUI_ICON ${VT_RENDERED}/icon.ico)
    set(CPACK_NSIS_MUI_UNIICON ${VT_RENDERED}/icon.ico)
    set(CPACK_NSIS_INSTALLED_ICON_NAME vorlen-tisk.exe)
    # For the player alone, with no administrator: the program in the
    # user's own programs folder, the settings in HKCU. hs.dat is kept in
    # the folder the game starts in, so the shortcut starts it in the
    # player's own "Vorlen Tisk" folder under %APPDATA%, which reinstalling
    # and uninstalling leave alone.
    set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\Programs")
    set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  CreateDirectory "$APPDATA\Vorlen Tisk"
  SetOutPath "$APPDATA\Vorlen Tisk"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Ворлен Тиск.lnk" "$INSTDIR\vorlen-tisk.exe"
  SetOutPath "$INSTDIR"]=])
    set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\Ворлен Тиск.lnk"]=])

    # CMake's NSIS template, changed in three ways: a Unicode installer, so
    # that the Russian texts survive, for 64-bit Windows (the 32-bit stub
    # would be a 32-bit program); installed per user, with no administrator.
    # Its byte-order mark stays first.
    file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in vt_nsis_template)
    string(FIND "${vt_nsis_template}" "; CPack install script" vt_nsis_start)
    if(vt_nsis_start LESS 0)
        message(FATAL_ERROR "CMake's NSIS template is not the one this was written for")
    endif()
    string(SUBSTRING "${vt_nsis_template}" 0 ${vt_nsis_start} vt_nsis_bom)
    string(SUBSTRING "${vt_nsis_template}" ${vt_nsis_start} -1 vt_nsis_template)
    string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user"
           vt_nsis_template "${vt_nsis_template}")
    string(REPLACE "SetShellVarContext all" "SetShellVarContext current"
           vt_nsis_template "${vt_nsis_template}")
    string(REPLACE [[StrCpy $INSTDIR "$DOCUMENTS\@CPACK_PACKAGE_INSTALL_DIRECTORY@"]]
           [[StrCpy $INSTDIR "@CPACK_NSIS_INSTALL_ROOT@\@CPACK_PACKAGE_INSTALL_DIRECTORY@"]]
           vt_nsis_template "${vt_nsis_template}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in
         "${vt_nsis_bom}Unicode true\nTarget amd64-unicode\n${vt_nsis_template}")
    list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_BINARY_DIR}/nsis)
    set(CMAKE_MODULE_PATH ${CMAKE_MODULE_PATH} PARENT_SCOPE)
endmacro()

# Under Wine a program costs about 0.3 s of processor time to start, and
# hundreds of one-test runs cost more than all the tests. So a cross build
# runs each program as a few GoogleTest shards (GTEST_TOTAL_SHARDS,
# GTEST_SHARD_INDEX), side by side; GoogleTest deals the tests out, each to
# exactly one shard, and a failing shard's output shows its failing tests.
set(VT_WINE_SHARDS 4)

# The shards of target's tests as CTest tests NAME.shardNofM, with ARGS
# after the program; with DESKTOP, each shard in a Wine virtual desktop of
# its own, named DESKTOP1, DESKTOP2...
function(vt_add_wine_shards target name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "DESKTOP" "ARGS")
    math(EXPR last "${VT_WINE_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR n "${index} + 1")
        set(desktop)
        if(arg_DESKTOP)
            set(desktop --desktop=${arg_DESKTOP}${n})
        endif()
        set(test ${name}.shard${n}of${VT_WINE_SHARDS})
        add_test(NAME ${test}
                 COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${desktop}
                         $<TARGET_FILE:${target}> ${arg_ARGS})
        set_tests_properties(${test} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${VT_WINE_SHARDS};GTEST_SHARD_INDEX=${index}"
            TIMEOUT 300)
    endforeach()
endfunction()

# In tests/: a GoogleTest program's tests, with PREFIX before their names
# and ARGS after the program: one CTest test each, or Wine shards.
function(vt_add_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "ARGS")
    if(CMAKE_CROSSCOMPILING)
        set(name ${target})
        if(arg_PREFIX)
            set(name ${arg_PREFIX}.${target})
        endif()
        vt_add_wine_shards(${target} ${name} ARGS ${arg_ARGS})
        return()
    endif()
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

# In tests/, after the widget tests: ui_tests once more on the system's own
# windows. Real windows take the activation from each other, and keys and
# shortcuts go to the active one, so these tests never run beside another
# program's windows.
function(vt_platform_tests)
    if(NOT CMAKE_CROSSCOMPILING)
        # All of them in one process, beside only tests without real windows.
        add_test(NAME windows.ui_tests COMMAND ui_tests --platform=windows)
        set_tests_properties(windows.ui_tests PROPERTIES TIMEOUT 600)
        return()
    endif()
    # Under Wine each shard runs in a virtual desktop of its own, where a
    # window shows in milliseconds rather than the 2 s it takes outside one.
    vt_add_wine_shards(ui_tests windows.ui_tests DESKTOP vt-shard ARGS --platform=windows)
endfunction()
