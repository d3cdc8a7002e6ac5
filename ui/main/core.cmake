target_sources(lexadon_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ChapterIndicator.cpp)
