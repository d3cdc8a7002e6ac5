/*
 * Checks chapterLine, which maps an ICD-10 code to the line naming its chapter, by comparing its
 * result with the expected UTF-8 text passed through test::w, one parameterised case per code. The
 * cases probe both sides of chapter boundaries that split a single letter, such as D49 in chapter
 * II against D50 in III and H59.9 in VII against H60.0 in VIII, and codes that must give a single
 * blank.
 */
#include <gtest/gtest.h>

#include "ChapterIndicator.h"
#include "TempDir.h"

namespace lexadon {
namespace {

// One case: the code handed to chapterLine and the chapter line it must return.
struct ChapterCase {
    const char* code;
    const char* line;  // UTF-8
};

class ChapterLineTest : public ::testing::TestWithParam<ChapterCase> {};

// Each case runs as its own test, so a failing code is reported on its own.
TEST_P(ChapterLineTest, Line) {
    EXPECT_EQ(chapterLine(GetParam().code), test::w(GetParam().line));
}

// For D and H the letter alone does not decide the chapter, the number after it does, so "D" with
// no digits counts as D00 and lands in II. Empty input, a lowercase letter, a leading digit and a
// leading byte outside A to Z all yield " " rather than an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterLineTest,
    ::testing::Values(ChapterCase{"A09.0", "I. Bestimmte infektiöse und parasitäre Krankheiten"},
                      ChapterCase{"B99", "I. Bestimmte infektiöse und parasitäre Krankheiten"},
                      ChapterCase{"C00.0", "II. Neubildungen"}, ChapterCase{"D48.9", "II. Neubildungen"},
                      ChapterCase{"D49", "II. Neubildungen"},
                      ChapterCase{"D50.0", "III. Krankheiten des Blutes un der blutbildene Organe"},
                      ChapterCase{"D", "II. Neubildungen"},  // no digits read as 0
                      ChapterCase{"E11.9", "IV. Endokrine, Ernährungs- und Stoffwechselkrankheiten"},
                      ChapterCase{"F32", "V. Psychische und Verhaltensstörungen"},
                      ChapterCase{"G40", "VI. Krankheiten des Nervensystems"},
                      ChapterCase{"H59.9", "VII. Krankheiten des Auges und der Augenanhangsgebilde"},
                      ChapterCase{"H60.0", "VIII. Krankheiten des Ohr und des Warzenfortsatz"},
                      ChapterCase{"I10", "IX. Krankheiten des Kreislaufsystems"},
                      ChapterCase{"J06", "X. Krankheiten des Atmungssystems"},
                      ChapterCase{"K35", "XI. Krankheiten des Verdauungssystems"},
                      ChapterCase{"L20", "XII. Krankheiten der Haut und der Unterhaut"},
                      ChapterCase{"M54", "XIII. Krankheiten des Muskel-Skelett-Systems und Bindegewebes"},
                      ChapterCase{"N39", "XIV. Krankheiten des Urogenitalsystems"},
                      ChapterCase{"O80", "XV. Schwangerschaft, Geburt und Wochenbett"},
                      ChapterCase{"P07", "XVI. Bestimmte Zustände mit Ursprung in der Perinatalperiode"},
                      ChapterCase{"Q90", "XVII. Angeborene Fehlbildungen, Deformitäten, Chromosomenanomalien"},
                      ChapterCase{"R05", "XVIII. Symptome und abnorme klinische und Laborbefunde"},
                      ChapterCase{"S72.0", "XIX. Verletzungen, Vergiftungen, bestimmte andere Folgen äußerer Ursache"},
                      ChapterCase{"T20", "XIX. Verletzungen, Vergiftungen, bestimmte andere Folgen äußerer Ursache"},
                      ChapterCase{"U07.1", "XXII. Schlüsselnummern für besondere Zwecke"},
                      ChapterCase{"W01", "XX. Äußere Ursachen von Morbidität und Mortalität"},
                      ChapterCase{"Y99", "XX. Äußere Ursachen von Morbidität und Mortalität"},
                      ChapterCase{"Z00.0", "XXI. Faktoren, die den Gesundheitszustand beeinflussen"},
                      ChapterCase{"", " "}, ChapterCase{"a09.0", " "}, ChapterCase{"1", " "},
                      ChapterCase{"\xC4", " "}));

}  // namespace
}  // namespace lexadon
