// The window in the user's language: its menus, buttons, messages and dialogs in German and
// French from the program's translations, Qt's own buttons in the same language, and English
// where the locale asks for no translation the program has.
#include <clocale>
#include <memory>

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "engine/base/MessageText.h"
#include "platform/UiTranslations.h"
#include "tests/support/LanguageScope.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

class WindowLanguageTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void cleanup() { CloseWindow(); }

    void theLocaleChoosesTheTranslation_data();
    void theLocaleChoosesTheTranslation();
    void messagesMenusAndDialogsSpeakTheLanguage_data();
    void messagesMenusAndDialogsSpeakTheLanguage();
    void qtButtonsSpeakTheSameLanguage_data();
    void qtButtonsSpeakTheSameLanguage();

  private:
    // The captions of `menu`'s items, a submenu's items after its own caption, indented.
    static QStringList Captions(const QMenu* menu, const QString& indent = QString());
};

QStringList WindowLanguageTest::Captions(const QMenu* menu, const QString& indent) {
    QStringList captions;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            continue;
        }
        captions << indent + item->text();
        if (item->menu() != nullptr) {
            captions << Captions(item->menu(), indent + QStringLiteral("  "));
        }
    }
    return captions;
}

void WindowLanguageTest::theLocaleChoosesTheTranslation_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("installed");
    QTest::newRow("German") << "de_DE"
                            << "de";
    QTest::newRow("Swiss German") << "de_CH"
                                  << "de";
    QTest::newRow("French") << "fr_FR"
                            << "fr";
    QTest::newRow("Canadian French") << "fr_CA"
                                     << "fr";
    QTest::newRow("English") << "en_GB"
                             << "";
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("a language without a translation") << "sv_SE"
                                                      << "";
}

void WindowLanguageTest::theLocaleChoosesTheTranslation() {
    QFETCH(QString, locale);
    QFETCH(QString, installed);
    {
        const LanguageScope scope(locale);
        QCOMPARE(scope.Installed(), installed);
        QCOMPARE(QCoreApplication::translate("tessimor::frmTessimor", "&File") != "&File",
                 !installed.isEmpty());
    }
    // Without its files the program stays in English and says nothing.
    QCOMPARE(UiTranslations::Install(*QCoreApplication::instance(), QLocale(locale),
                                     QStringLiteral("/nonexistent")),
             QString());
    QCOMPARE(QCoreApplication::translate("tessimor::frmTessimor", "&File"), QString("&File"));
}

void WindowLanguageTest::messagesMenusAndDialogsSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("noData");        // follows the path of an empty file
    QTest::addColumn<QStringList>("options");   // the Options menu
    QTest::addColumn<QStringList>("captions");  // the start button: loaded, after a run
    QTest::addColumn<QStringList>("dialog");    // the open dialog: title, filter, button
    QTest::addColumn<QString>("aboutTitle");
    QTest::addColumn<QStringList>("inputError");  // an engine message's start, the box's title
    QTest::addColumn<QString>("changed");         // the question before a run on a changed file
    QTest::newRow("German")
        << "de"
        << " – die Eingabedatei enthält keine Daten"
        << QStringList{"Zeilen&enden",
                       "  &Automatisch (Unix, LF)",
                       "  &Windows (CR, CR LF)",
                       "  &Unix (LF)",
                       "&Zeichen",
                       "  &UTF-8",
                       "  &Bytes",
                       "Zeilen &gruppieren",
                       "  Je &N Zeilen",
                       "  &Ab einem Muster …",
                       "  &Bis zu einem Muster …",
                       "  Ab&sätze",
                       "  A&lle Zeilen",
                       "&Trennzeichen …",
                       "Spalten &ausrichten",
                       "Spalten ab&wärts füllen",
                       "&Klassische Grenzen"}
        << QStringList{"Zusammenführen", "Erneut zusammenführen"}
        << QStringList{"Quorvalen – Datei wählen", "Textdateien (*.txt);;Alle Dateien (*.*)",
                       "Öffnen"}
        << "Über Tessimor"
        << QStringList{"Aus „%1“ kann kein Ausgabename abgeleitet werden: ", "Eingabefehler"}
        << "Die Eingabedatei %1 hat sich seit dem Laden geändert. Erneut laden und zusammenführen?";
    QTest::newRow("French")
        << "fr"
        << " : le fichier d'entrée ne contient aucune donnée"
        << QStringList{"Fins de &ligne",
                       "  &Automatique (Unix, LF)",
                       "  &Windows (CR, CR LF)",
                       "  &Unix (LF)",
                       "&Caractères",
                       "  &UTF-8",
                       "  &Octets",
                       "&Grouper les lignes",
                       "  &Toutes les N lignes",
                       "  &Commençant par un motif…",
                       "  &Finissant par un motif…",
                       "  &Paragraphes",
                       "  Toutes les &lignes",
                       "&Séparateur…",
                       "&Aligner les colonnes",
                       "Remplir les colonnes vers le &bas",
                       "Li&mites classiques"}
        << QStringList{"Lancer la fusion", "Fusionner à nouveau"}
        << QStringList{"Quorvalen – Choix de fichier",
                       "Fichiers texte (*.txt);;Tous les fichiers (*.*)", "Ouvrir"}
        << "À propos de Tessimor"
        << QStringList{"Impossible de déduire un nom de sortie de « %1 » : ", "Erreur d'entrée"}
        << "Le fichier d'entrée %1 a changé depuis son chargement. Le recharger et le fusionner ?";
    // The English texts are the program's own, exactly as they were.
    QTest::newRow("English under C")
        << "C"
        << " input file has no data"
        << QStringList{"&Line Ends",
                       "  &Automatic (Unix, LF)",
                       "  &Windows (CR, CR LF)",
                       "  &Unix (LF)",
                       "&Characters",
                       "  &UTF-8",
                       "  &Bytes",
                       "&Group Lines",
                       "  Every &N Lines",
                       "  &Starting at a Pattern...",
                       "  &Ending at a Pattern...",
                       "  &Paragraphs",
                       "  &All Lines",
                       "&Separator...",
                       "&Align Columns",
                       "Fill Columns &Down",
                       "Classic Li&mits"}
        << QStringList{"Start Merge", "Merge Again"}
        << QStringList{"Quorvalen File Dialog", "Text Files (*.txt);;All Files (*.*)", "Open"}
        << "About Tessimor"
        << QStringList{"Cannot derive an output name from '%1': ", "Input Error"}
        << "The input file %1 has changed since it was loaded. Load it again and merge it?";
}

void WindowLanguageTest::messagesMenusAndDialogsSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, noData);
    QFETCH(QStringList, options);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, dialog);
    QFETCH(QString, aboutTitle);
    QFETCH(QStringList, inputError);
    QFETCH(QString, changed);
    const LanguageScope scope(language);
    // The engine's messages come from the batch command's catalogues, as the program binds
    // them at start-up; LANGUAGE picks the language beside the test's C.UTF-8 locale.
    message_text::BindCatalogue();
    qputenv("LANGUAGE", language.toLatin1());
    std::setlocale(LC_MESSAGES, "");  // gettext forgets the messages of the language before
    OpenWindow();

    // A message box: the path of an empty file, then the message in the language.
    const QString empty = Write(QStringLiteral("empty.txt"), QByteArray());
    Load(empty);
    QCOMPARE(platform_->messages.size(), size_t{1});
    QCOMPARE(platform_->messages.back().text, empty + noData);
    QCOMPARE(platform_->requests.back().title, dialog[0]);
    QCOMPARE(platform_->requests.back().qtFilter, dialog[1]);
    QCOMPARE(platform_->requests.back().acceptLabel, dialog[2]);

    // The Options menu, with what Automatic found in the loaded file.
    const QString lines = Write(QStringLiteral("lines.txt"), "one\ntwo\nthree\n");
    Load(lines);
    QCOMPARE(Captions(Find<QMenu>("mnuOptions")), options);
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), captions[0]);
    SetText("txtOutputFileName", folder_->filePath(QStringLiteral("out.txt")));
    Start();
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), captions[1]);
    QCOMPARE(Read(folder_->filePath(QStringLiteral("out.txt"))), QByteArray("one two\nthree \n"));
    // The question of a run on a file changed since it was loaded (answered No).
    Write(QStringLiteral("lines.txt"), "one\ntwo\nthree\nfour\n");
    Start();
    QCOMPARE(platform_->questions.size(), size_t{1});
    QCOMPARE(platform_->questions.back().text, changed.arg(lines));

    Find<QAction>("mnuHelpAbout")->trigger();
    QCOMPARE(platform_->messages.back().title, aboutTitle);

    // An engine message: no output name can be made for a file name without ".".
    const QString noDot = Write(QStringLiteral("names"), "a\nb\n");
    Load(noDot);
    QCOMPARE(platform_->messages.back().title, inputError[1]);
    QVERIFY2(platform_->messages.back().text.startsWith(inputError[0].arg(noDot)),
             qPrintable(platform_->messages.back().text));
    qputenv("LANGUAGE", "");
    std::setlocale(LC_MESSAGES, "");
}

void WindowLanguageTest::qtButtonsSpeakTheSameLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("German") << "de"
                            << "Abbrechen";
    QTest::newRow("French") << "fr"
                            << "Annuler";
    QTest::newRow("English") << "C"
                             << "Cancel";
}

void WindowLanguageTest::qtButtonsSpeakTheSameLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    const LanguageScope scope(language);
    // The standard buttons of Qt's dialogs (the message boxes, the file dialog and the
    // separator dialog) come from Qt's own translations.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowLanguageTest)
#include "WindowLanguageTest.moc"
