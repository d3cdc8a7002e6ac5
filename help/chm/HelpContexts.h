// Help context numbers: the topic of each window, control and menu item. Read by the C++
// code and by the [MAP] section of the help project, so this file holds whole-line comments
// and #define lines with a plain number, nothing else: the help compiler understands no more.
// One name per number and per topic, as the help compiler takes no second name for either.
// Windows and controls without a number of their own have 0 and fall back to their parent's.
#pragma once

// the lookup window, "Inhalt", the About box
#define HC_UEBERSICHT 1
// "Daten reorganisieren"
#define HC_REORGANISIEREN 30
// "Beenden"
#define HC_BEENDEN 40
// "Diagnose" (sort order)
#define HC_SORT_DIAGNOSE 50
// "ICD-10" (sort order)
#define HC_SORT_ICD10 60
// the diagnosis edit and the grid
#define HC_DIAGNOSESUCHE 1000
// the code edit
#define HC_ICDSUCHE 2000
// the full-text edit and the full-text window
#define HC_VOLLTEXTSUCHE 3000
// "Info ..." and the About box's panel
#define HC_INFO 5400
