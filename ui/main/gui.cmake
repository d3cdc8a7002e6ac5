target_sources(lexadon_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/QtText.cpp)
