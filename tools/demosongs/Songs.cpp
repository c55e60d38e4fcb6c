/*
 * Defines the six demo songs as data. Each tune is written as three strings: the notes sung before
 * the first bar line, the bars of the melody, and one chord entry per bar, all in the notation
 * Notation.h describes. Each song function returns a DemoSong carrying the song's details and a
 * list of sections. Every section pairs a title, a pointer to one of the tunes above and the words
 * sung to it, so several verses can share one tune. demoSongs() builds the list once, and
 * make_demo_songs turns each entry into a file, stopping with the song's file name when its
 * notation does not scan.
 */
#include "DemoSong.h"

// The songs' melodies and words are in the public domain. Each tune is written out note by
// note; a verse whose words scan differently gets a tune of its own with the same chords.

namespace {

// --- Twinkle, Twinkle, Little Star ------------------------------------------------------------

const Tune twinkle{
    "",
    "C5:q C5:q G5:q G5:q | A5:q A5:q G5:h | F5:q F5:q E5:q E5:q | D5:q D5:q C5:h |"
    "G5:q G5:q F5:q F5:q | E5:q E5:q D5:h | G5:q G5:q F5:q F5:q | E5:q E5:q D5:h |"
    "C5:q C5:q G5:q G5:q | A5:q A5:q G5:h | F5:q F5:q E5:q E5:q | D5:q D5:q C5:h",
    "C | F C | F C | G C | C F | C G | C F | C G | C | F C | F C | G C",
};

// Every line of the words has seven syllables, and every pair of bars has seven notes (4 + 3). So
// the 42 syllables of a verse fill the twelve bars exactly, which lets both verses share one tune.
DemoSong twinkleSong()
{
    // The values are positional and must follow the order DemoSong expects. A field added or moved
    // there changes what every value after it means, in all six songs.
    return {
        "TwinkleTwinkle.kar",
        "Twinkle, Twinkle, Little Star",
        "Traditional",
        "Children",
        {"Words: Jane Taylor (1806)", "Melody: traditional French air"},
        92,
        4,
        0,
        Groove::Lullaby,
        {73, 0, 32, 48}, // flute, piano, acoustic bass, strings
        55,
        "C | F C | C G | C",
        {
            {"Verse 1", &twinkle,
             "Twin-kle, twin-kle, lit-tle star, / How I won-der what you are! /"
             "Up a-bove the world so high, / Like a dia-mond in the sky. /"
             "Twin-kle, twin-kle, lit-tle star, / How I won-der what you are!"},
            {"Verse 2", &twinkle,
             "When the bla-zing sun is gone, / When he no-thing shines up-on, /"
             "Then you show your lit-tle light, / Twin-kle, twin-kle, all the night. /"
             "Twin-kle, twin-kle, lit-tle star, / How I won-der what you are!"},
        },
        "C",
    };
}

// --- Amazing Grace ---------------------------------------------------------------------------

const Tune amazingGrace{
    "D4:q",
    "G4:h B4:e ~G4:e | B4:h A4:q | G4:h E4:q | D4:h D4:q |"
    "G4:h B4:e ~G4:e | B4:h A4:e ~B4:e | D5:h.- | D5:h B4:e ~D5:e |"
    "D5:h B4:e ~G4:e | B4:h A4:q | G4:h E4:q | D4:h D4:q |"
    "G4:h B4:e ~G4:e | B4:h A4:q | G4:h.- | G4:h.",
    "G | G7 | C | G | G | Em | D | D7 | G | G7 | C | G | Em | G:2 D7:1 | G | G",
};

// The pickup "D4:q" is 480 ticks before the first bar line. Each bar sums to three quarters: G4:h
// B4:e ~G4:e is 960 + 240 + 240 = 1440 ticks, and the "~" keeps the second eighth on the syllable
// of the first, so "A-ma-zing grace" takes five notes. "D5:h.- | D5:h" ties a dotted half across
// the bar line, and "G:2 D7:1" gives G two of the bar's three beats.
DemoSong amazingGraceSong()
{
    // All three verses share one tune, so each must give the same syllable count line by line;
    // every first line has eight, as in "A-ma-zing grace! How sweet the sound" and "Through ma-ny
    // dan-gers, toils and snares".
    return {
        "AmazingGrace.kar",
        "Amazing Grace",
        "John Newton",
        "Hymn",
        {"Words: John Newton (1779)", "Melody: New Britain, traditional American (1829)"},
        80,
        3,
        1,
        Groove::Hymn,
        {71, 19, 32}, // clarinet, church organ, acoustic bass
        50,
        "G | C | D7 | G",
        {
            {"Verse 1", &amazingGrace,
             "A-ma-zing grace! How sweet the sound / That saved a wretch like me! /"
             "I once was lost, but now am found; / Was blind, but now I see."},
            {"Verse 2", &amazingGrace,
             "'Twas grace that taught my heart to fear, / And grace my fears re-lieved; /"
             "How pre-cious did that grace ap-pear / The hour I first be-lieved!"},
            {"Verse 3", &amazingGrace,
             "Through ma-ny dan-gers, toils and snares / I have al-rea-dy come; /"
             "'Tis grace hath brought me safe thus far, / And grace will lead me home."},
        },
        "G",
    };
}

// --- Oh My Darling, Clementine ---------------------------------------------------------------

const Tune clementine{
    "F4:e. F4:s",
    "F4:q C4:q A4:e. A4:s | A4:q F4:q F4:e. A4:s | C5:q. Bb4:e A4:e A4:e | G4:h G4:e. A4:s |"
    "Bb4:q Bb4:q A4:e. G4:s | A4:q F4:q F4:e. A4:s | G4:q. C4:e E4:e. G4:s | F4:h.",
    "F | F | F | C | C7 | F | C7 | F",
};

// The pickup "F4:e. F4:s" is 360 + 120 = 480 ticks. A bar such as F4:q C4:q A4:e. A4:s is 480 +
// 480 + 360 + 120 = 1440, and the closing F4:h. is 1440 on its own.
DemoSong clementineSong()
{
    // Verses and chorus are sung to the same 30 notes, so each section's words must come to 30
    // syllables, in lines of 8, 7, 8 and 7 as in "In a cav-ern, in a can-yon". The chorus text is
    // written out again for each Chorus section.
    return {
        "Clementine.kar",
        "Oh My Darling, Clementine",
        "Traditional",
        "Folk",
        {"Words and melody: traditional American (1884)"},
        108,
        3,
        -1,
        Groove::Waltz,
        {21, 25, 32}, // accordion, steel guitar, acoustic bass
        50,
        "F | F | C7 | F",
        {
            {"Verse 1", &clementine,
             "In a cav-ern, in a can-yon, / Ex-ca-va-ting for a mine, /"
             "Dwelt a mi-ner, for-ty nin-er, / And his daugh-ter, Clem-en-tine."},
            {"Chorus", &clementine,
             "Oh my dar-ling, oh my dar-ling, / Oh my dar-ling, Clem-en-tine, /"
             "You are lost and gone for-ev-er, / Dread-ful sor-ry, Clem-en-tine."},
            {"Verse 2", &clementine,
             "Light she was and like a fai-ry, / And her shoes were num-ber nine, /"
             "Her-ring box-es with-out top-ses, / San-dals were for Clem-en-tine."},
            {"Chorus", &clementine,
             "Oh my dar-ling, oh my dar-ling, / Oh my dar-ling, Clem-en-tine, /"
             "You are lost and gone for-ev-er, / Dread-ful sor-ry, Clem-en-tine."},
            {"Verse 3", &clementine,
             "Drove she duck-lings to the wa-ter / Ev-ery mor-ning just at nine, /"
             "Hit her foot a-gainst a splin-ter, / Fell in-to the foam-ing brine."},
            {"Chorus", &clementine,
             "Oh my dar-ling, oh my dar-ling, / Oh my dar-ling, Clem-en-tine, /"
             "You are lost and gone for-ev-er, / Dread-ful sor-ry, Clem-en-tine."},
            {"Verse 4", &clementine,
             "Ru-by lips a-bove the wa-ter, / Blow-ing bub-bles soft and fine, /"
             "But a-las, I was no swim-mer, / So I lost my Clem-en-tine."},
            {"Chorus", &clementine,
             "Oh my dar-ling, oh my dar-ling, / Oh my dar-ling, Clem-en-tine, /"
             "You are lost and gone for-ev-er, / Dread-ful sor-ry, Clem-en-tine."},
        },
        "F",
    };
}

// --- Jingle Bells ----------------------------------------------------------------------------

const QString jingleVerseChords =
    "G | G | G | C | Am | D | D7 | G | G | G | G | C | Am | G | D7 | G";

// jingleVerseChords is defined above this tune. Namespace-scope variables in one file are
// initialized in order of definition, so the chord string already holds its text when this tune
// copies it. Every bar sums to four quarters: D4:h. D4:e D4:e is 1440 + 240 + 240 = 1920, and the
// closing "r:h" fills the last bar after G4:h.
const Tune jingleVerse1{
    "",
    "D4:q B4:q A4:q G4:q | D4:h. D4:e D4:e | D4:q B4:q A4:q G4:q | E4:w |"
    "E4:q C5:q B4:q A4:q | F#4:w | D5:q D5:q C5:q A4:q | B4:w |"
    "D4:q B4:q A4:q G4:q | D4:w | D4:q B4:q A4:q G4:q | E4:h. E4:q |"
    "E4:q C5:q B4:q A4:q | D5:q D5:q D5:q D5:q | E5:q D5:q C5:q A4:q | G4:h r:h",
    jingleVerseChords,
};

// The second verse has a syllable more in most lines: they begin on the beat before.
const Tune jingleVerse2{
    "",
    "D4:e D4:e B4:q A4:q G4:q | D4:h. D4:e D4:e | D4:q B4:q A4:h | E4:h. E4:q |"
    "E4:q C5:q B4:q A4:q | F#4:h. A4:q | D5:q D5:q C5:q A4:q | B4:h. D4:q |"
    "D4:q B4:q A4:q G4:q | D4:h. D4:q | D4:q B4:q A4:q G4:q | E4:h. E4:q |"
    "E4:q C5:q B4:q A4:q | D5:q D5:q D5:q D5:q | E5:q D5:q C5:q A4:q | G4:h r:h",
    jingleVerseChords,
};

// The chorus has its own melody and chord line, and its bars also total 1920 ticks; C5:q C5:q
// C5:q. C5:e is 480 + 480 + 720 + 240. Its two halves differ only in bars 8 and 15–16.
const Tune jingleChorus{
    "",
    "B4:q B4:q B4:h | B4:q B4:q B4:h | B4:q D5:q G4:q. A4:e | B4:w |"
    "C5:q C5:q C5:q. C5:e | C5:q B4:q B4:q B4:e B4:e | B4:q A4:q A4:q B4:q | A4:h D5:h |"
    "B4:q B4:q B4:h | B4:q B4:q B4:h | B4:q D5:q G4:q. A4:e | B4:w |"
    "C5:q C5:q C5:q. C5:e | C5:q B4:q B4:q B4:e B4:e | D5:q D5:q C5:q A4:q | G4:w",
    "G | G | G | G | C | G | A7 | D7 | G | G | G | G | C | G | D7 | G",
};

// Both Chorus sections take this one string, so their words cannot drift apart. "sleigh, hey!"
// makes the fourth line eight syllables, and "hey!" falls on the D5:h of bar 8. The last line has
// one syllable less and ends on the single G4:w.
const QString jingleChorusWords =
    "Jin-gle bells, jin-gle bells, / Jin-gle all the way! / Oh what fun it is to ride /"
    "In a one horse o-pen sleigh, hey! / Jin-gle bells, jin-gle bells, / Jin-gle all the way! /"
    "Oh what fun it is to ride / In a one horse o-pen sleigh!";

// The two verses use different tunes under the same chords, while both choruses share the
// jingleChorus tune and its words.
DemoSong jingleBellsSong()
{
    // Adjacent string literals are joined with nothing in between. The blank at the end of
    // "Mis-for-tune seemed his " is what keeps "his" and "lot" apart in the second verse.
    return {
        "JingleBells.kar",
        "Jingle Bells",
        "James Lord Pierpont",
        "Christmas",
        {"Words and melody: James Lord Pierpont (1857)"},
        116,
        4,
        1,
        Groove::TwoBeat,
        {65, 0, 32, 48}, // alto sax, piano, acoustic bass, strings
        50,
        "G | C | D7 | G",
        {
            {"Verse 1", &jingleVerse1,
             "Dash-ing through the snow, / In a one horse o-pen sleigh, / O'er the fields we go, /"
             "Laugh-ing all the way; / Bells on bob-tail ring, / Mak-ing spi-rits bright; /"
             "What fun it is to ride and sing / A sleigh-ing song to-night!"},
            {"Chorus", &jingleChorus, jingleChorusWords},
            {"Verse 2", &jingleVerse2,
             "A day or two a-go / I thought I'd take a ride, / And soon Miss Fan-ny Bright /"
             "Was seat-ed by my side; / The horse was lean and lank, / Mis-for-tune seemed his "
             "lot, /"
             "He got in-to a drift-ed bank, / And we, we got up-sot."},
            {"Chorus", &jingleChorus, jingleChorusWords},
        },
        "G",
    };
}

// --- Oh! Susanna -----------------------------------------------------------------------------

const QString susannaVerseChords =
    "D | D | D | A7 | D | D | D A7 | D | D | D | D | A7 | D | D | D A7 | D";

// The pickup "D4:e E4:e" is 480 ticks, and each bar is two quarters: A4:e F#4:e D4:e. E4:s is 240
// + 240 + 360 + 120 = 960. "E4:e- | E4:q" ties the eighth into the next bar, so "knee" holds over
// the bar line without taking a second syllable.
const Tune susannaVerse1{
    "D4:e E4:e",
    "F#4:e A4:e A4:e B4:e | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e- | E4:q D4:e E4:e |"
    "F#4:e A4:e A4:e. B4:s | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e | D4:q D4:e E4:e |"
    "F#4:e A4:e A4:e B4:e | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e- | E4:q D4:e E4:e |"
    "F#4:e A4:e A4:e. B4:s | A4:e F#4:e D4:e. E4:s | F#4:q E4:e E4:e | D4:h",
    susannaVerseChords,
};

// "I thought I saw Susanna dear" has a syllable less than "I'm going to Louisiana".
const Tune susannaVerse2{
    "D4:e E4:e",
    "F#4:e A4:e A4:e B4:e | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e- | E4:q D4:e E4:e |"
    "F#4:e A4:e A4:e. B4:s | A4:e F#4:e D4:e. E4:s | F#4:q E4:e E4:e | D4:q D4:e E4:e |"
    "F#4:e A4:e A4:e B4:e | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e- | E4:q D4:e E4:e |"
    "F#4:e A4:e A4:e. B4:s | A4:e F#4:e D4:e. E4:s | F#4:q E4:e E4:e | D4:h",
    susannaVerseChords,
};

// The chorus has no pickup and its own chord line. Its bars still total 960 ticks, e.g. A4:q. D4:s
// E4:s is 720 + 120 + 120.
const Tune susannaChorus{
    "",
    "G4:q G4:q | B4:q B4:q | B4:e A4:e A4:e F#4:e | A4:q. D4:s E4:s |"
    "F#4:e A4:e A4:e. B4:s | A4:e F#4:e D4:e. E4:s | F#4:e F#4:e E4:e E4:e | D4:h",
    "G | G | D | A7 | D | D | D A7 | D",
};

// Shared by all three Chorus sections of the song, which take it as it stands.
const QString susannaChorusWords =
    "Oh! Su-san-na, / Don't you cry for me, / For I come from A-la-ba-ma /"
    "With my ban-jo on my knee.";

// The song ends with the chorus twice. Each Chorus entry is its own section with the same tune and
// words, so the last one is sung twice over.
DemoSong ohSusannaSong()
{
    return {
        "OhSusanna.kar",
        "Oh! Susanna",
        "Stephen Foster",
        "Folk",
        {"Words and melody: Stephen Foster (1848)"},
        104,
        2,
        2,
        Groove::Country,
        {22, 105, 32}, // harmonica, banjo, acoustic bass
        50,
        "D | D | A7 | D",
        {
            {"Verse 1", &susannaVerse1,
             "I come from A-la-ba-ma / With my ban-jo on my knee, /"
             "I'm go-ing to Lou-i-si-a-na, / My true love for to see. /"
             "It rained all night the day I left, / The weath-er it was dry, /"
             "The sun so hot I froze to death; / Su-san-na, don't you cry."},
            {"Chorus", &susannaChorus, susannaChorusWords},
            {"Verse 2", &susannaVerse2,
             "I had a dream the oth-er night, / When ev-ery-thing was still; /"
             "I thought I saw Su-san-na dear, / A com-ing down the hill. /"
             "The buck-wheat cake was in her mouth, / The tear was in her eye, /"
             "Says I, I'm com-ing from the South, / Su-san-na, don't you cry."},
            {"Chorus", &susannaChorus, susannaChorusWords},
            {"Chorus", &susannaChorus, susannaChorusWords},
        },
        "D",
    };
}

// --- When the Saints Go Marching In ----------------------------------------------------------

const Tune saints{
    "",
    "r:q F4:q A4:q Bb4:q | C5:w- | C5:q F4:q A4:q Bb4:q | C5:w- |"
    "C5:q F4:q A4:q Bb4:q | C5:h A4:h | F4:h A4:h | G4:w- |"
    "G4:q A4:q A4:q G4:q | F4:h. F4:q | A4:h C5:h | C5:q Bb4:h. |"
    "Bb4:h A4:q Bb4:q | C5:h A4:h | F4:h G4:h | F4:w",
    "F | F | F | F | F | F | F | C7 | C7 | F | F7 | Bb | Bb | F | C7 | F",
};

// The quarter rest that opens bar 1 puts "Oh when the" on beats two to four without a pickup.
// "C5:w-" and "G4:w-" tie a whole note into the next bar's first quarter, so "saints" and "in"
// hold for five beats.
DemoSong saintsSong()
{
    // All three verses share one tune, so each must keep the first verse's syllable count line by
    // line.
    return {
        "WhenTheSaints.kar",
        "When the Saints Go Marching In",
        "Traditional",
        "Gospel",
        {"Words and melody: traditional American spiritual"},
        124,
        4,
        -1,
        Groove::March,
        {56, 3, 58}, // trumpet, honky-tonk piano, tuba
        50,
        "F | Bb | C7 | F",
        {
            {"Verse 1", &saints,
             "Oh when the saints / Go mar-ching in, / Oh when the saints go mar-ching in, /"
             "Oh Lord, I want to be in that num-ber, / When the saints go mar-ching in."},
            {"Verse 2", &saints,
             "Oh when the sun / Re-fuse to shine, / Oh when the sun re-fuse to shine, /"
             "Oh Lord, I want to be in that num-ber, / When the sun re-fuse to shine."},
            {"Verse 3", &saints,
             "Oh when the stars / Fall from the sky, / Oh when the stars fall from the sky, /"
             "Oh Lord, I want to be in that num-ber, / When the stars fall from the sky."},
        },
        "F",
    };
}

} // namespace

// The list is a function-local static, built on the first call only; C++ makes that first
// initialization happen once even with concurrent callers. Its order is the order make_demo_songs
// writes the files and passes the songs to the database writer.
const QList<DemoSong> &demoSongs()
{
    static const QList<DemoSong> songs = {
        twinkleSong(),     amazingGraceSong(), clementineSong(),
        jingleBellsSong(), ohSusannaSong(),    saintsSong(),
    };
    // The reference stays valid after return because the list has static storage. The sections'
    // tune pointers stay valid too, since they point to namespace-scope objects.
    return songs;
}
