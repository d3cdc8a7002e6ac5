# Window sources of ui/dialogs are added to lexadon_ui here.
