// The stored settings as text: what a stored value becomes at start-up, how geometry is
// written, the INI store in a temporary configuration folder, and the DateTime caption.
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/IniSettingsStore.h"
#include "settings/DateTimeCaption.h"
#include "settings/MemorySettingsStore.h"
#include "settings/OptionSettings.h"
#include "settings/StoredSettings.h"
#include "tests/support/RecordingStore.h"

namespace tessimor {

// Qt Test runs each private slot as one test and calls init before it and cleanup after it, so
// every test gets its own new temporary configuration folder.
class StoredSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void anEmptyStoreGivesEveryDefault();
    void everyKeyIsWrittenInItsOrder();
    void storedValuesAreRestored_data();
    void storedValuesAreRestored();
    void countsBeyondTheClassicLimitsAreKeptWithoutThem();
    void valuesThatCannotStandForTheirKeyTakeTheDefault_data();
    void valuesThatCannotStandForTheirKeyTakeTheDefault();
    void geometryIsWrittenAsPlainDecimalText_data();
    void geometryIsWrittenAsPlainDecimalText();
    void iniStoreKeepsEveryValueAsTextInItsSection();
    void iniStoreThatCannotBeWrittenSaysWhichFile();
    void dateTimeCaptionUsesTheLocaleSeparators_data();
    void dateTimeCaptionUsesTheLocaleSeparators();

  private:
    // Held by pointer so that init can make a new folder for each test and cleanup can delete it;
    // a QTemporaryDir removes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> config_;
};

// Sets XDG_CONFIG_HOME to the temporary folder, so an IniSettingsStore made later in the test
// resolves its file below it. The INI test builds its expected file name from this same path. The
// variable stays set after cleanup until the next init overwrites it.
void StoredSettingsTest::init() {
    config_ = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY returns from init, so the variable is never set to a folder that does not
    // exist.
    QVERIFY(config_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void StoredSettingsTest::cleanup() {
    // Deleting the QTemporaryDir removes the folder and any INI file written into it, so no test
    // reads settings that another test left behind.
    config_.reset();
}

// Reads from a store that holds no keys, so every value below is the default.
void StoredSettingsTest::anEmptyStoreGivesEveryDefault() {
    MemorySettingsStore store;
    const WindowSettings read = StoredSettings::Read(store);
    QCOMPARE(read.top, 105.0);
    QCOMPARE(read.left, 105.0);
    QCOMPARE(read.height, 6000.0);
    QCOMPARE(read.width, 10000.0);
    QCOMPARE(read.options.Get(options::kTxtQuorvalens), QStringLiteral("2"));
    QCOMPARE(read.options.Get(options::kChkSpacePad), CheckBoxValue{1});
    QCOMPARE(read.options.Get(options::kChkMinWidth), CheckBoxValue{0});
    QCOMPARE(read.options.Get(options::kTxtMinWidth), QStringLiteral("128"));
    QCOMPARE(read.options.Get(options::kChkAppendFile), CheckBoxValue{0});
    QCOMPARE(read.options.Get(options::kChkTranTo), CheckBoxValue{0});
    QCOMPARE(read.options.Get(options::kChkTranSpace), CheckBoxValue{0});
    QCOMPARE(read.options.Get(options::kTxtTranChar), QStringLiteral("#"));
    QCOMPARE(read.options.Get(options::kLineEnds), LineEnds::Automatic);
    // Compares the whole option set with a default-constructed OptionValues, so an option that is
    // not checked one by one above must also be at its default.
    QVERIFY(read.options == OptionValues());
}

void StoredSettingsTest::everyKeyIsWrittenInItsOrder() {
    // The geometry with "Maximized" after it, then (after "Path", which shut-down writes
    // itself) the options: the thirteen keys keep their names, defaults and order; "LineEnds",
    // "Encoding", "Separator", "ClassicLimits", the recent files (none), "GroupBy" and
    // "GroupPattern", "AlignColumns", "FillDown" come after them.
    MemorySettingsStore empty;
    // Reading an empty store gives the defaults, so the expected list also states each key's
    // default text.
    const WindowSettings read = StoredSettings::Read(empty);
    // The recording store keeps each write as "key=value" in call order, so the comparison below
    // checks names, texts and order together.
    RecordingStore store;
    StoredSettings::WriteGeometry(store, read);
    StoredSettings::WriteOptions(store, read.options);
    // 29 entries: five geometry keys, eight classic options, four more options, eight empty recent
    // files and four grouping keys. "Separator= " holds a single space, and the exact comparison
    // would fail if it were trimmed.
    const QStringList expected = {
        "Top=105",         "Left=105",           "Height=6000",    "Width=10000",
        "Maximized=0",     "txtQuorvalens=2",    "chkSpacePad=1",  "chkMinWidth=0",
        "txtMinWidth=128", "chkAppendFile=0",    "chkTranTo=0",    "chkTranSpace=0",
        "txtTranChar=#",   "LineEnds=Automatic", "Encoding=UTF-8", "Separator= ",
        "ClassicLimits=0", "RecentFile1=",       "RecentFile2=",   "RecentFile3=",
        "RecentFile4=",    "RecentFile5=",       "RecentFile6=",   "RecentFile7=",
        "RecentFile8=",    "GroupBy=Lines",      "GroupPattern=",  "AlignColumns=0", "FillDown=0"};
    QCOMPARE(store.writes, expected);
}

// What Read makes of `key`'s value in `store`, as shut-down would write it back.
static QString Restored(SettingsStore& store, const QString& key) {
    // A full round trip: Read parses every key, and both writers produce every key, although only
    // one is looked at.
    const WindowSettings read = StoredSettings::Read(store);
    MemorySettingsStore written;
    StoredSettings::WriteGeometry(written, read);
    StoredSettings::WriteOptions(written, read.options);
    return written.Values().value(key);
}

// Each row stores one raw text and expects the text written back. Numbers are trimmed and
// rewritten ("9e3" becomes "9000"), a grayed check box keeps 2, the line count is kept as typed
// even when it is not a number, and LineEnds is matched after trimming and regardless of case.
void StoredSettingsTest::storedValuesAreRestored_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("restored");
    QTest::newRow("a fractional top keeps its decimals") << "Top"
                                                         << "210.5"
                                                         << "210.5";
    QTest::newRow("a negative left (a screen to the left)") << "Left"
                                                            << "-3000"
                                                            << "-3000";
    QTest::newRow("spaces around a number") << "Width"
                                            << " 12000 "
                                            << "12000";
    QTest::newRow("an exponent") << "Height"
                                 << "9e3"
                                 << "9000";
    QTest::newRow("a grayed check box") << "chkAppendFile"
                                        << "2"
                                        << "2";
    QTest::newRow("a checked check box with spaces") << "chkTranTo"
                                                     << " 1"
                                                     << "1";
    QTest::newRow("the line count as it was typed") << "txtQuorvalens"
                                                    << "abc"
                                                    << "abc";
    // The count is not raised by Read; "-3" comes back as it was stored.
    QTest::newRow("a count below 1, raised at the first preview") << "txtQuorvalens"
                                                                  << "-3"
                                                                  << "-3";
    QTest::newRow("the largest count") << "txtQuorvalens"
                                       << "32766"
                                       << "32766";
    // A lone space survives, so txtTranChar is not trimmed the way the numeric keys are.
    QTest::newRow("a space as the replacement") << "txtTranChar"
                                                << " "
                                                << " ";
    QTest::newRow("classic limits off") << "ClassicLimits"
                                        << "0"
                                        << "0";
    QTest::newRow("classic limits on, with spaces") << "ClassicLimits"
                                                    << " 1 "
                                                    << "1";
    QTest::newRow("Unix line ends") << "LineEnds"
                                    << "Unix"
                                    << "Unix";
    QTest::newRow("Windows line ends in another case, with spaces") << "LineEnds"
                                                                    << " windows "
                                                                    << "Windows";
}

// The data slot's columns are fetched by name. valuesThatCannotStandForTheirKeyTakeTheDefault
// calls this body with its own rows.
void StoredSettingsTest::storedValuesAreRestored() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, restored);
    MemorySettingsStore store;
    // Only the key under test is stored; every other key falls back to its default.
    store.Write(key, stored);
    QCOMPARE(Restored(store, key), restored);
}

// Without the classic limits a count or width beyond them is kept; with them it reads as its
// default.
void StoredSettingsTest::countsBeyondTheClassicLimitsAreKeptWithoutThem() {
    // No stored "ClassicLimits" (a first start) is the same as "0".
    for (const char* classic : {"", "0", "1"}) {
        // Nine combinations in all: three ClassicLimits states times three counts, including
        // 32767, just above the 32766 row kept in the restore table.
        for (const char* count : {"40000", "32767", "100000"}) {
            MemorySettingsStore store;
            // An empty entry leaves the key out entirely rather than storing an empty value, which
            // is a separate row of the default table.
            if (classic[0] != '\0') {
                store.Write(QStringLiteral("ClassicLimits"), QString::fromLatin1(classic));
            }
            store.Write(QStringLiteral("txtQuorvalens"), QString::fromLatin1(count));
            // 2147483647 is the largest 32-bit int. It is kept when the limits are off and reads
            // as "128" when they are on.
            store.Write(QStringLiteral("txtMinWidth"), QStringLiteral("2147483647"));
            // Only "1" turns the limits on; a missing key and "0" both leave them off.
            const bool off = classic[0] != '1';
            // Restored reads the same store afresh on each call, so the two checks do not depend
            // on each other.
            QCOMPARE(Restored(store, QStringLiteral("txtQuorvalens")),
                     off ? QString::fromLatin1(count) : QStringLiteral("2"));
            QCOMPARE(Restored(store, QStringLiteral("txtMinWidth")),
                     off ? QStringLiteral("2147483647") : QStringLiteral("128"));
        }
    }
}

// Each row holds a value that Read rejects for its key, and the key's default comes back instead.
// 2147483648 is one past the 32-bit int range, so the count falls back to "2" even though "abc" is
// kept as typed.
void StoredSettingsTest::valuesThatCannotStandForTheirKeyTakeTheDefault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("restored");
    QTest::newRow("a count beyond 31 bits") << "txtQuorvalens"
                                            << "2147483648"
                                            << "2";
    QTest::newRow("classic limits of 2") << "ClassicLimits"
                                         << "2"
                                         << "0";
    QTest::newRow("classic limits as a word") << "ClassicLimits"
                                              << "yes"
                                              << "0";
    QTest::newRow("empty classic limits") << "ClassicLimits"
                                          << ""
                                          << "0";
    // "1e999" overflows a double, so the width cannot be parsed and "128" is written.
    QTest::newRow("a width too large for a double") << "txtMinWidth"
                                                    << "1e999"
                                                    << "128";
    QTest::newRow("garbage for the top") << "Top"
                                         << "abc"
                                         << "105";
    QTest::newRow("a number followed by garbage") << "Left"
                                                  << "200px"
                                                  << "105";
    QTest::newRow("an empty height") << "Height"
                                     << ""
                                     << "6000";
    QTest::newRow("an infinite width") << "Width"
                                       << "inf"
                                       << "10000";
    QTest::newRow("not a number for the height") << "Height"
                                                 << "nan"
                                                 << "6000";
    // A finite but huge value is still rejected, as is a top of -500000, so geometry must also lie
    // within a range and not merely be a finite number.
    QTest::newRow("a huge width") << "Width"
                                  << "1e300"
                                  << "10000";
    QTest::newRow("a top beyond any screen") << "Top"
                                             << "-500000"
                                             << "105";
    // Defaults differ by key: chkSpacePad falls back to 1 and the other check boxes to 0.
    QTest::newRow("a check box of 3") << "chkSpacePad"
                                      << "3"
                                      << "1";
    QTest::newRow("a negative check box") << "chkMinWidth"
                                          << "-1"
                                          << "0";
    QTest::newRow("a check box beyond 16 bits") << "chkTranSpace"
                                                << "70000"
                                                << "0";
    // "1.0" is accepted as the whole number 1, while 3, -1 and 70000 are out of range.
    QTest::newRow("a fractional check box") << "chkSpacePad"
                                            << "1.0"
                                            << "1";
    QTest::newRow("garbage for a check box") << "chkTranTo"
                                             << "yes"
                                             << "0";
    QTest::newRow("an unknown line-end setting") << "LineEnds"
                                                 << "Mac"
                                                 << "Automatic";
    // LineEnds accepts only names; a number, even one that could be an index, gives Automatic.
    QTest::newRow("a line-end setting as a number") << "LineEnds"
                                                    << "2"
                                                    << "Automatic";
    QTest::newRow("an empty line-end setting") << "LineEnds"
                                               << ""
                                               << "Automatic";
}

// Both data slots use the same column names and types, so the fetches in the called body read this
// slot's rows.
void StoredSettingsTest::valuesThatCannotStandForTheirKeyTakeTheDefault() {
    storedValuesAreRestored();
}

void StoredSettingsTest::geometryIsWrittenAsPlainDecimalText_data() {
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("text");
    QTest::newRow("a whole number") << 6500.0 << "6500";
    QTest::newRow("a fraction keeps its decimals") << 6502.5 << "6502.5";
    QTest::newRow("a negative place") << -300.0 << "-300";
    // 0.1 has no exact binary form. The expected text is the short "0.1" and not a long digit
    // expansion.
    QTest::newRow("a tenth is not written as a long fraction") << 0.1 << "0.1";
    QTest::newRow("a large size has no exponent") << 123456789.0 << "123456789";
}

void StoredSettingsTest::geometryIsWrittenAsPlainDecimalText() {
    QFETCH(double, twips);
    QFETCH(QString, text);
    QCOMPARE(StoredSettings::GeometryText(twips), text);
    // Parsing the text must give back exactly the same double, so writing geometry loses no
    // precision.
    QCOMPARE(text.toDouble(), twips);
}

void StoredSettingsTest::iniStoreKeepsEveryValueAsTextInItsSection() {
    // The path is built from the folder that init put in XDG_CONFIG_HOME, and the store's own
    // FileName must match it.
    const QString fileName = config_->path() + QStringLiteral("/Tessimor/Tessimor.ini");
    {
        IniSettingsStore store(QStringLiteral("Tessimor"));
        QCOMPARE(store.FileName(), fileName);
        WindowSettings settings;
        settings.width = 12000.5;
        // A lone space, and a text with a comma and a space, must both come back unchanged from
        // the file.
        settings.options.Set(options::kTxtTranChar, QStringLiteral(" "));
        settings.options.Set(options::kTxtQuorvalens, QStringLiteral("a, b"));
        settings.options.Set(options::kLineEnds, LineEnds::Unix);
        StoredSettings::WriteGeometry(store, settings);
        StoredSettings::WriteOptions(store, settings.options);
        store.Write(QStringLiteral("Path"), QStringLiteral("/home/user/My Files"));
        QString error;
        // Commit reports failure through its return value and puts the reason in error, which is
        // printed if the check fails.
        QVERIFY2(store.Commit(&error), qPrintable(error));
    }
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The values sit under the "[Settings]" section header at the very start of the file.
    QVERIFY(text.startsWith("[Settings]"));
    // The newlines on both sides make each check match a whole line, so the value must be written
    // bare. Height was never set, so its default 6000 is what appears.
    QVERIFY(text.contains("\nWidth=12000.5\n"));
    QVERIFY(text.contains("\nHeight=6000\n"));
    QVERIFY(text.contains("\nLineEnds=Unix\n"));

    // A new store with the same name must read back what the first store committed.
    IniSettingsStore again(QStringLiteral("Tessimor"));
    const WindowSettings read = StoredSettings::Read(again);
    QCOMPARE(read.width, 12000.5);
    QCOMPARE(read.options.Get(options::kTxtTranChar), QStringLiteral(" "));
    QCOMPARE(read.options.Get(options::kTxtQuorvalens), QStringLiteral("a, b"));
    QCOMPARE(read.options.Get(options::kLineEnds), LineEnds::Unix);
    QCOMPARE(again.Read(QStringLiteral("Path"), QString()), QStringLiteral("/home/user/My Files"));
    // A key absent from the file returns the default passed to Read.
    QCOMPARE(again.Read(QStringLiteral("Missing"), QStringLiteral("given")),
             QStringLiteral("given"));
}

void StoredSettingsTest::iniStoreThatCannotBeWrittenSaysWhichFile() {
    // A file where the configuration folder should be: nothing can be created below it.
    const QString blocked = config_->path() + QStringLiteral("/blocked");
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This override lasts only until the next test's init sets the variable again.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked));
    IniSettingsStore store(QStringLiteral("Tessimor"));
    store.Write(QStringLiteral("Top"), QStringLiteral("105"));
    QString error;
    // Commit must fail, and its message must name the full file path below the blocked one.
    QVERIFY(!store.Commit(&error));
    QVERIFY2(error.contains(blocked + QStringLiteral("/Tessimor/Tessimor.ini")), qPrintable(error));
}

// Each row names a locale and the caption expected for the same moment. Only the separators change
// from row to row.
void StoredSettingsTest::dateTimeCaptionUsesTheLocaleSeparators_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption");
    QTest::newRow("United States") << "en_US"
                                   << "03/04/2026 09:05";
    QTest::newRow("Germany: dots in the date") << "de_DE"
                                               << "03.04.2026 09:05";
    QTest::newRow("Finland: dots in the time") << "fi_FI"
                                               << "03.04.2026 09.05";
}

void StoredSettingsTest::dateTimeCaptionUsesTheLocaleSeparators() {
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    // Month and day stay in this order whatever the locale's own order is.
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 5, 59));
    QCOMPARE(DateTimeCaption(now, QLocale(locale)), caption);
}

}  // namespace tessimor

// Builds a QCoreApplication without a GUI and runs every test slot of the class.
QTEST_GUILESS_MAIN(tessimor::StoredSettingsTest)
#include "StoredSettingsTest.moc"
