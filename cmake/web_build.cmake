# The browser's build: Debian's emscripten with what it has built in (no
# ports, which download). Included by the top-level CMakeLists in place of the
# desktop's package lookups.

# libc++ 13 lacks <coroutine>, std::bit_cast and the floating-point
# <charconv>: small headers of ours stand in for them, ahead of the library's.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/compat/libcxx13)
# clang 14 finds the standard names and still warns that it reached the
# experimental ones behind them.
list(APPEND AED360_WARNINGS -Wno-deprecated-experimental-coroutine)
# The routines hand over to each other by symmetric transfer, which needs
# wasm tail calls; exceptions are the engine's and the JSON parser's errors,
# caught natively.
add_compile_options(-mtail-call -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions)
# wasm-ld takes whole archives as GNU ld does (the folders' link checks).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# Optimising the JS glue at link time runs node on Debian's acorn.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Header-only Debian packages, seen through a folder of their own: the whole of
# /usr/include would hide emscripten's system headers.
set(AED360_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${AED360_HOST_HEADERS})
foreach(dir nlohmann glm stb)
  if(EXISTS /usr/include/${dir} AND NOT EXISTS ${AED360_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${AED360_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${AED360_HOST_HEADERS})
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${AED360_HOST_HEADERS})
add_library(aed360_stb_headers INTERFACE IMPORTED GLOBAL)
target_include_directories(aed360_stb_headers SYSTEM INTERFACE ${AED360_HOST_HEADERS}/stb)

# GoogleTest from Debian's sources, built for the browser's runtime (node).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
