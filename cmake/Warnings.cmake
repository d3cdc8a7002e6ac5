# Warning set for every target of the project; third-party headers come in as SYSTEM includes.
add_library(lexadon_warnings INTERFACE)
target_compile_options(lexadon_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
# GCC 12 reports -Wrestrict inside std::string when optimising ordinary assignments and
# concatenations (a known false positive of that release, fixed in GCC 13); it says nothing about
# our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(lexadon_warnings INTERFACE -Wno-restrict)
endif()
