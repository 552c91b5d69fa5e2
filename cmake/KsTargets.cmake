# Small helpers shared by every package's CMakeLists.txt.

set(KS_PACKAGES_ROOT "${PROJECT_SOURCE_DIR}/packages")

# ks_add_package(<name> [QT] SOURCES <files...> [PUBLIC_DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# One static library per package; includes are written from the packages/ root. QT turns on moc
# for packages that declare QObjects.
function(ks_add_package name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${KS_PACKAGES_ROOT}" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# ks_add_test(<package> SOURCES <files...> [DEPS <targets...>] [QT] [LIBRARY <target>])
# One GoogleTest executable per package, "<package>_tests", registered under "<package>.". QT selects
# the main that creates a KSApplication on the offscreen platform. LIBRARY names the library under
# test when it is not the package's own target (a program's code lives in "<program>_lib").
function(ks_add_test package)
    if(NOT KS_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "QT" "LIBRARY" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_LIBRARY)
        set(ARG_LIBRARY ${package})
    endif()
    set(target ${package}_tests)
    add_executable(${target} ${ARG_SOURCES})
    if(ARG_QT)
        target_link_libraries(${target} PRIVATE ks_testing_qt_main)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    else()
        target_link_libraries(${target} PRIVATE ks_testing_main)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARY} ${ARG_DEPS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${target}
        TEST_PREFIX "${package}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# ks_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(ks_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# ks_write_target_list(<file>)
# Writes one "<target> <type> <property> <value>" line (tab-separated) for the folder, sources,
# include folders and direct links of every library and program of the build; scripts/check_links
# compares those links with the sources' #include lines. Call it after the last target is made.
function(ks_write_target_list file)
    set(lines "")
    set(dirs "${PROJECT_SOURCE_DIR}")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            foreach(property SOURCE_DIR SOURCES INCLUDE_DIRECTORIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(value ${target} ${property})
                if(NOT value)
                    set(value "")
                endif()
                string(APPEND lines "${target}\t${type}\t${property}\t${value}\n")
            endforeach()
        endforeach()
    endwhile()
    file(WRITE "${file}" "${lines}")
endfunction()
