# Window sources of ui/fulltext are added to lexadon_ui here.
