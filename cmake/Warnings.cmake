# Warning set for every target of the project; third-party headers come in as SYSTEM includes.
add_library(lexadon_warnings INTERFACE)
target_compile_options(lexadon_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
