<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutText</name>
    <message>
        <source>Joins every N lines of a text file into one line.</source>
        <translation>Verbindet je N Zeilen einer Textdatei zu einer Zeile.</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The About box&apos;s title; %1 is the program&apos;s name</extracomment>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 Ver %2.%3  Build(%4)</source>
        <extracomment>%1 the program&apos;s name, %2.%3 its version, %4 its build number</extracomment>
        <translation>%1 Version %2.%3  Build(%4)</translation>
    </message>
    <message>
        <source>For Microsoft® Windows 95/98/ME/NT/2000/XP</source>
        <translation>Für Microsoft® Windows 95/98/ME/NT/2000/XP</translation>
    </message>
    <message>
        <source>Get updates at %1</source>
        <extracomment>%1 is the program&apos;s web address</extracomment>
        <translation>Aktualisierungen unter %1</translation>
    </message>
</context>
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Lines joined into one output line</source>
        <translation>Zeilen, die zu einer Ausgabezeile verbunden werden</translation>
    </message>
    <message>
        <source>Minimum line width</source>
        <translation>Mindestbreite der Zeilen</translation>
    </message>
    <message>
        <source>Replacement character</source>
        <translation>Ersatzzeichen</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Name der Ausgabedatei</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Input lines</source>
        <translation>Eingabezeilen</translation>
    </message>
    <message>
        <source>The first input lines, as the preview takes them</source>
        <translation>Die ersten Eingabezeilen, wie die Vorschau sie übernimmt</translation>
    </message>
    <message>
        <source>Output lines preview</source>
        <translation>Vorschau der Ausgabezeilen</translation>
    </message>
    <message>
        <source>The first output lines the run will write</source>
        <translation>Die ersten Ausgabezeilen, die der Lauf schreiben wird</translation>
    </message>
    <message>
        <source>Translation progress</source>
        <translation>Fortschritt der Zeichenersetzung</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Zeilennummern</translation>
    </message>
    <message>
        <source>Line count arrows</source>
        <translation>Pfeile der Zeilenzahl</translation>
    </message>
    <message>
        <source>Lines In</source>
        <translation>Zeilen gelesen</translation>
    </message>
    <message>
        <source>Lines Out</source>
        <translation>Zeilen geschrieben</translation>
    </message>
    <message>
        <source>Total Out</source>
        <translation>Insgesamt geschrieben</translation>
    </message>
    <message>
        <source>One line more</source>
        <translation>Eine Zeile mehr</translation>
    </message>
    <message>
        <source>One line fewer</source>
        <translation>Eine Zeile weniger</translation>
    </message>
    <message>
        <source>No file loaded</source>
        <translation>Keine Datei geladen</translation>
    </message>
</context>
<context>
    <name>CommonDialog</name>
    <message>
        <source>Open</source>
        <extracomment>The file dialog&apos;s accept button: a file to read</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>ControlTable</name>
    <message>
        <source>Space Pad</source>
        <extracomment>Check box, two short lines: put a space between the joined lines</extracomment>
        <translation>Mit Abstand</translation>
    </message>
    <message>
        <source>Translate non-printing characters to this Char</source>
        <translation>Nicht druckbare Zeichen durch dieses Zeichen ersetzen</translation>
    </message>
    <message>
        <source>Space</source>
        <extracomment>Check box: replace non-printing characters with spaces rather than with the typed character</extracomment>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Translate non-printing characters to spaces</source>
        <translation>Nicht druckbare Zeichen durch Leerzeichen ersetzen</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>Button about 40 pixels wide: keep it as short as the English</extracomment>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Close all files - save environment -  then exit</source>
        <translation>Alle Dateien schließen – Einstellungen speichern – dann beenden</translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>Button about 40 pixels wide</extracomment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How to use Quorvalen</source>
        <translation>So wird Quorvalen benutzt</translation>
    </message>
    <message>
        <source>Tessimor</source>
        <extracomment>The start button before a file is loaded: the program&apos;s name</extracomment>
        <translation>Tessimor</translation>
    </message>
    <message>
        <source>Start the Quorvalen/Append operation - write output file.</source>
        <translation>Zusammenführen bzw. Anfügen starten – Ausgabedatei schreiben.</translation>
    </message>
    <message>
        <source>Insert a Space between the Quorvalen segments of the output line</source>
        <translation>Ein Leerzeichen zwischen die verbundenen Teile der Ausgabezeile setzen</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Check box in the frame &quot;Minimum Line&quot;: pad short lines to the width beside it</extracomment>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Pad short lines with spaces</source>
        <translation>Kurze Zeilen mit Leerzeichen auffüllen</translation>
    </message>
    <message>
        <source>Lines shorter than this are padded with spaces</source>
        <translation>Kürzere Zeilen werden mit Leerzeichen aufgefüllt</translation>
    </message>
    <message>
        <source>Tran to</source>
        <extracomment>Check box, short for &quot;translate to&quot;: replace non-printing characters with a space or with the character beside it; about 70 pixels</extracomment>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Translate non-printing characters to ...</source>
        <translation>Nicht druckbare Zeichen ersetzen durch …</translation>
    </message>
    <message>
        <source>Total number of lines output to an appended file</source>
        <translation>Gesamtzahl der Zeilen, die an eine Datei angefügt wurden</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <extracomment>Button that opens the dialog to choose the output file; one short word</extracomment>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>File selection dialog for Output File</source>
        <translation>Dateiauswahl für die Ausgabedatei</translation>
    </message>
    <message>
        <source>Append</source>
        <extracomment>Check box: append to the output file instead of replacing it</extracomment>
        <translation>Anfügen</translation>
    </message>
    <message>
        <source>Edit the path and filename for the Output File</source>
        <translation>Pfad und Namen der Ausgabedatei bearbeiten</translation>
    </message>
    <message>
        <source>Number of Quorvalens from input file to merge into 1 line of output file</source>
        <translation>Anzahl der Eingabezeilen, die zu 1 Zeile der Ausgabedatei verbunden werden</translation>
    </message>
    <message>
        <source>InputFile</source>
        <extracomment>Button that opens the dialog to choose the input file; one short word</extracomment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>File selection dialog for Input File</source>
        <translation>Dateiauswahl für die Eingabedatei</translation>
    </message>
    <message>
        <source>Non-Printing</source>
        <extracomment>Frame title over the translation of non-printing characters</extracomment>
        <translation>Steuerzeichen</translation>
    </message>
    <message>
        <source> Char</source>
        <extracomment>Label after the replacement character&apos;s box, about 25 pixels; keep the leading space</extracomment>
        <translation> Zch.</translation>
    </message>
    <message>
        <source>Minimum Line</source>
        <extracomment>Frame title over the minimum line width</extracomment>
        <translation>Mindestbreite</translation>
    </message>
    <message>
        <source>Quorvalens</source>
        <extracomment>Frame title over the number of lines joined into one (&quot;Quorvalen&quot; is a made-up word for such a line)</extracomment>
        <translation>Quorvalens</translation>
    </message>
    <message>
        <source>Total Out </source>
        <extracomment>Label of the running total of output lines; keep the trailing space</extracomment>
        <translation>Gesamt </translation>
    </message>
    <message>
        <source>Lines Out </source>
        <extracomment>Label of the count of output lines; keep the trailing space</extracomment>
        <translation>Aus </translation>
    </message>
    <message>
        <source>Lines In </source>
        <extracomment>Label of the count of input lines; keep the trailing space</extracomment>
        <translation>Ein </translation>
    </message>
    <message>
        <source>Append the Output File to a previous Output File - Else write a new Output File</source>
        <translation>Die Ausgabe an eine frühere Ausgabedatei anfügen – sonst eine neue Ausgabedatei schreiben</translation>
    </message>
</context>
<context>
    <name>HelpFile</name>
    <message>
        <source>Cannot open the help file %1:
%2.</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden:
%2.</translation>
    </message>
    <message>
        <source>The help file %1 holds no help topics.</source>
        <translation>Die Hilfedatei %1 enthält keine Hilfethemen.</translation>
    </message>
</context>
<context>
    <name>IniSettingsStore</name>
    <message>
        <source>The file or its folder cannot be written.</source>
        <translation>Die Datei oder ihr Ordner ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>Its folder cannot be made.</source>
        <translation>Ihr Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1:
%2</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden:
%2</translation>
    </message>
</context>
<context>
    <name>LoadedDocument</name>
    <message>
        <source>Clipboard</source>
        <extracomment>What the caption and the input label show for a text pasted as the input</extracomment>
        <translation>Zwischenablage</translation>
    </message>
</context>
<context>
    <name>MergeRun</name>
    <message>
        <source>no thread could be had for the merge</source>
        <translation>für das Zusammenführen war kein Thread zu bekommen</translation>
    </message>
</context>
<context>
    <name>NumberBoxes</name>
    <message>
        <source>the line count %1 is outside the range 1 to %2</source>
        <translation>die Zeilenzahl %1 liegt außerhalb des Bereichs 1 bis %2</translation>
    </message>
    <message>
        <source>the minimum line width %1 is outside the range 1 to %2</source>
        <translation>die Mindestbreite %1 liegt außerhalb des Bereichs 1 bis %2</translation>
    </message>
</context>
<context>
    <name>OutputCopy</name>
    <message>
        <source>no folder for the merged text can be made in &apos;%1&apos;: %2</source>
        <translation>in „%1“ kann kein Ordner für den zusammengeführten Text angelegt werden: %2</translation>
    </message>
    <message>
        <source>the merged text cannot be read back: %1</source>
        <translation>der zusammengeführte Text kann nicht zurückgelesen werden: %1</translation>
    </message>
    <message>
        <source>the merged text is %1, more than the %2 the clipboard is given</source>
        <translation>der zusammengeführte Text hat %1, mehr als die %2, die die Zwischenablage erhält</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <extracomment>A size: %1 in the largest unit (&quot;256 MiB&quot;), %2 the exact count of bytes</extracomment>
        <translation>%1 (%2 Byte)</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>The merged text is more than %1: too much for the clipboard. Nothing was copied; Start Merge writes it to a file.</source>
        <translation>Der zusammengeführte Text hat mehr als %1: zu viel für die Zwischenablage. Es wurde nichts kopiert; „Zusammenführen starten“ schreibt ihn in eine Datei.</translation>
    </message>
    <message>
        <source>The merged text is %1, more than the %2 the clipboard takes. Nothing was copied; Start Merge writes it to a file.</source>
        <translation>Der zusammengeführte Text hat %1, mehr als die %2, die die Zwischenablage aufnimmt. Es wurde nichts kopiert; „Zusammenführen starten“ schreibt ihn in eine Datei.</translation>
    </message>
    <message>
        <source>The copy was stopped. Nothing was copied.</source>
        <translation>Das Kopieren wurde abgebrochen. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>The merged text cannot be copied</source>
        <translation>Der zusammengeführte Text kann nicht kopiert werden</translation>
    </message>
</context>
<context>
    <name>OutputOverInput</name>
    <message>
        <source>Replace the input file %1 with the merged lines?</source>
        <translation>Die Eingabedatei %1 durch die zusammengeführten Zeilen ersetzen?</translation>
    </message>
</context>
<context>
    <name>PastedInput</name>
    <message>
        <source>cannot keep the pasted text in &apos;%1&apos;: %2</source>
        <translation>der eingefügte Text kann nicht in „%1“ abgelegt werden: %2</translation>
    </message>
</context>
<context>
    <name>PreviewLists</name>
    <message>
        <source>no thread could be had to measure the file</source>
        <translation>für das Vermessen der Datei war kein Thread zu bekommen</translation>
    </message>
    <message>
        <source>Measuring the whole file...</source>
        <extracomment>Shown in the output list while the whole file is read for the columns of the preview</extracomment>
        <translation>Die ganze Datei wird vermessen...</translation>
    </message>
</context>
<context>
    <name>RunMessages</name>
    <message>
        <source>The input file %1 has changed since it was loaded. Load it again and merge it?</source>
        <translation>Die Eingabedatei %1 hat sich seit dem Laden geändert. Erneut laden und zusammenführen?</translation>
    </message>
    <message>
        <source>The merge was stopped. The output file was left as it was before the merge, and the total is unchanged.</source>
        <translation>Das Zusammenführen wurde angehalten. Die Ausgabedatei blieb, wie sie vor dem Zusammenführen war, und die Summe ist unverändert.</translation>
    </message>
    <message>
        <source>The merge was stopped, but the output file could not be put back as it was: </source>
        <translation>Das Zusammenführen wurde angehalten, aber die Ausgabedatei konnte nicht wiederhergestellt werden: </translation>
    </message>
    <message>
        <source>Nothing was merged.</source>
        <translation>Es wurde nichts zusammengeführt.</translation>
    </message>
    <message>
        <source>The merge failed; the output file was left as it was</source>
        <translation>Das Zusammenführen ist fehlgeschlagen; die Ausgabedatei blieb unverändert</translation>
    </message>
    <message>
        <source>The merge failed</source>
        <translation>Das Zusammenführen ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The output stopped at %1 lines: %2 input lines were taken, and the rest of the input was not written. Turn off Options &gt; Classic Limits to merge every line.</source>
        <translation>Die Ausgabe hat bei %1 Zeilen angehalten: %2 Eingabezeilen wurden übernommen, der Rest der Eingabe wurde nicht geschrieben. Schalten Sie Optionen &gt; Klassische Grenzen aus, um alle Zeilen zusammenzuführen.</translation>
    </message>
    <message>
        <source> Turn off Options &gt; Classic Limits to load lines of any length.</source>
        <translation> Schalten Sie Optionen &gt; Klassische Grenzen aus, um Zeilen jeder Länge zu laden.</translation>
    </message>
</context>
<context>
    <name>tessimor::EditMenu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Paste as Input</source>
        <extracomment>Takes the clipboard&apos;s text as the input, as if loaded from a file</extracomment>
        <translation>Als Eingabe &amp;einfügen</translation>
    </message>
    <message>
        <source>Copy &amp;Output</source>
        <extracomment>Puts the whole merged text on the clipboard</extracomment>
        <translation>&amp;Ausgabe kopieren</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Copies the selected rows of a preview list</extracomment>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
</context>
<context>
    <name>tessimor::GroupLinesMenu</name>
    <message>
        <source>&amp;Group Lines</source>
        <extracomment>Where one output line ends: after N lines, at a pattern or at blank lines</extracomment>
        <translation>Zeilen &amp;gruppieren</translation>
    </message>
    <message>
        <source>Every &amp;N Lines</source>
        <translation>Je &amp;N Zeilen</translation>
    </message>
    <message>
        <source>&amp;Starting at a Pattern...</source>
        <translation>&amp;Ab einem Muster …</translation>
    </message>
    <message>
        <source>&amp;Ending at a Pattern...</source>
        <translation>&amp;Bis zu einem Muster …</translation>
    </message>
    <message>
        <source>&amp;Paragraphs</source>
        <extracomment>Records separated by blank lines</extracomment>
        <translation>Ab&amp;sätze</translation>
    </message>
    <message>
        <source>Start: %1</source>
        <extracomment>In place of the line count: output lines start at lines matching the pattern %1</extracomment>
        <translation>Anfang: %1</translation>
    </message>
    <message>
        <source>End: %1</source>
        <extracomment>In place of the line count: output lines end at lines matching the pattern %1</extracomment>
        <translation>Ende: %1</translation>
    </message>
    <message>
        <source>&amp;All Lines</source>
        <extracomment>Every line of the file joined into one output line</extracomment>
        <translation>A&amp;lle Zeilen</translation>
    </message>
</context>
<context>
    <name>tessimor::GroupPatternDialog</name>
    <message>
        <source>Group Pattern</source>
        <extracomment>The title of the dialog in which the pattern that starts or ends records is edited</extracomment>
        <translation>Gruppenmuster</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <extracomment>The caption of the box holding a regular expression</extracomment>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Not a valid pattern: %1</source>
        <extracomment>%1 is the reason the pattern library gives, with the offset in the pattern</extracomment>
        <translation>Kein gültiges Muster: %1</translation>
    </message>
</context>
<context>
    <name>tessimor::HelpViewer</name>
    <message>
        <source>%1 Help</source>
        <extracomment>The help window&apos;s title; %1 is the program&apos;s name</extracomment>
        <translation>%1-Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No help file has been named, so there is no help to show.</source>
        <translation>Es wurde keine Hilfedatei angegeben, daher gibt es keine Hilfe.</translation>
    </message>
    <message>
        <source>The help for %1 cannot be shown.</source>
        <translation>Die Hilfe zu %1 kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The help file %1 has no topic %2.</source>
        <translation>Die Hilfedatei %1 hat kein Thema %2.</translation>
    </message>
    <message>
        <source>Previous: </source>
        <extracomment>Before the title of the previous help topic</extracomment>
        <translation>Zurück: </translation>
    </message>
    <message>
        <source>Next: </source>
        <extracomment>Before the title of the next help topic</extracomment>
        <translation>Weiter: </translation>
    </message>
</context>
<context>
    <name>tessimor::MergeCommand</name>
    <message>
        <source>The merged text cannot be copied</source>
        <translation>Der zusammengeführte Text kann nicht kopiert werden</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>The start button while a run is under way: a click stops it (bold, about 160 pixels)</extracomment>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Merge Again</source>
        <extracomment>The start button after a run</extracomment>
        <translation>Erneut zusammenführen</translation>
    </message>
</context>
<context>
    <name>tessimor::OptionsMenu</name>
    <message>
        <source>&amp;Automatic</source>
        <extracomment>Line ends found from the file itself</extracomment>
        <translation>&amp;Automatisch</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Line Ends</source>
        <translation>Zeilen&amp;enden</translation>
    </message>
    <message>
        <source>&amp;Windows (CR, CR LF)</source>
        <translation>&amp;Windows (CR, CR LF)</translation>
    </message>
    <message>
        <source>&amp;Unix (LF)</source>
        <translation>&amp;Unix (LF)</translation>
    </message>
    <message>
        <source>&amp;Characters</source>
        <translation>&amp;Zeichen</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>&amp;Bytes</source>
        <extracomment>Characters counted as single bytes, the opposite of UTF-8</extracomment>
        <translation>&amp;Bytes</translation>
    </message>
    <message>
        <source>&amp;Separator...</source>
        <extracomment>The text put between joined lines</extracomment>
        <translation>&amp;Trennzeichen …</translation>
    </message>
    <message>
        <source> (Unix, LF)</source>
        <extracomment>After &quot;Automatic&quot;: how the loaded file&apos;s lines were found to end</extracomment>
        <translation> (Unix, LF)</translation>
    </message>
    <message>
        <source> (Windows, CR LF)</source>
        <translation> (Windows, CR LF)</translation>
    </message>
    <message>
        <source>Between joined lines: &quot;%1&quot;</source>
        <extracomment>%1 is the separator text as the user typed it</extracomment>
        <translation>Zwischen verbundenen Zeilen: „%1“</translation>
    </message>
    <message>
        <source>Classic Li&amp;mits</source>
        <extracomment>Checked: the limits of the program&apos;s first versions hold</extracomment>
        <translation>&amp;Klassische Grenzen</translation>
    </message>
    <message>
        <source>Lines of at most 32767 bytes, at most 32766 lines joined and 99999 output lines a run</source>
        <translation>Zeilen von höchstens 32767 Bytes, höchstens 32766 verbundene Zeilen und 99999 Ausgabezeilen je Lauf</translation>
    </message>
    <message>
        <source>&amp;Align Columns</source>
        <extracomment>Checked: the joined lines&apos; pieces are padded into columns that line up</extracomment>
        <translation>Spalten &amp;ausrichten</translation>
    </message>
    <message>
        <source>Each joined line&apos;s pieces padded to the widest piece at their place, numbers on the right</source>
        <translation>Jedes Stück einer verbundenen Zeile auf das breiteste Stück an seiner Stelle aufgefüllt, Zahlen rechtsbündig</translation>
    </message>
    <message>
        <source>Fill Columns &amp;Down</source>
        <extracomment>Checked: the lines fill the columns top to bottom, then left to right</extracomment>
        <translation>Spalten ab&amp;wärts füllen</translation>
    </message>
    <message>
        <source>The lines fill N columns top to bottom, then left to right</source>
        <translation>Die Zeilen füllen N Spalten von oben nach unten, dann von links nach rechts</translation>
    </message>
</context>
<context>
    <name>tessimor::RecentFilesMenu</name>
    <message>
        <source>&amp;Recent Files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Files</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>tessimor::SeparatorDialog</name>
    <message>
        <source>Separator</source>
        <translation>Trennzeichen</translation>
    </message>
    <message>
        <source>&amp;Between joined lines (with &quot;%1&quot;):</source>
        <extracomment>%1 is the caption of the check box &quot;Space Pad&quot;</extracomment>
        <translation>&amp;Zwischen verbundenen Zeilen (mit „%1“):</translation>
    </message>
    <message>
        <source>\t is a tab, \\ a backslash and \0 a NUL byte; empty puts nothing between lines.</source>
        <translation>\t ist ein Tabulator, \\ ein Backslash und \0 ein NUL-Byte; leer setzt nichts zwischen die Zeilen.</translation>
    </message>
</context>
<context>
    <name>tessimor::frmTessimor</name>
    <message>
        <source>Quorvalen File Dialog</source>
        <extracomment>The title of the file dialogs; &quot;Quorvalen&quot; is a made-up word, usually kept</extracomment>
        <translation>Quorvalen – Datei wählen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Input File...</source>
        <translation>&amp;Eingabedatei …</translation>
    </message>
    <message>
        <source>&amp;Output File...</source>
        <translation>&amp;Ausgabedatei …</translation>
    </message>
    <message>
        <source>&amp;Start Merge</source>
        <translation>Zusammenführen &amp;starten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Topics</source>
        <translation>&amp;Themen</translation>
    </message>
    <message>
        <source>How to &amp;use</source>
        <translation>&amp;Bedienung</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It was removed from the recent files.</source>
        <translation>Die Datei %1 gibt es nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>The options, the window&apos;s place and the folder were not saved.</source>
        <translation>Die Optionen, die Fensterposition und der Ordner wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The preview cannot be shown</source>
        <translation>Die Vorschau kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>Text Files (*.txt)|*.txt|All Files (*.*)|*.*</source>
        <extracomment>The file dialog&apos;s filter: the names before &quot;|&quot;, the patterns after it</extracomment>
        <translation>Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source> input file has no data</source>
        <extracomment>Follows the path of an empty input file</extracomment>
        <translation> – die Eingabedatei enthält keine Daten</translation>
    </message>
    <message>
        <source>Start Merge</source>
        <extracomment>The start button once a file is loaded (bold, about 160 pixels)</extracomment>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Error Inputting </source>
        <translation>Fehler beim Einlesen von </translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>The clipboard holds no text to take as the input.</source>
        <translation>Die Zwischenablage enthält keinen Text, der als Eingabe dienen kann.</translation>
    </message>
    <message>
        <source>The clipboard&apos;s text cannot be taken as the input</source>
        <translation>Der Text der Zwischenablage kann nicht als Eingabe dienen</translation>
    </message>
</context>
</TS>
