<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutText</name>
    <message>
        <source>Joins every N lines of a text file into one line.</source>
        <translation>Joint chaque groupe de N lignes d&apos;un fichier texte en une seule ligne.</translation>
    </message>
    <message>
        <source>About %1</source>
        <extracomment>The About box&apos;s title; %1 is the program&apos;s name</extracomment>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>%1 Ver %2.%3  Build(%4)</source>
        <extracomment>%1 the program&apos;s name, %2.%3 its version, %4 its build number</extracomment>
        <translation>%1 version %2.%3  build(%4)</translation>
    </message>
    <message>
        <source>For Microsoft® Windows 95/98/ME/NT/2000/XP</source>
        <translation>Pour Microsoft® Windows 95/98/ME/NT/2000/XP</translation>
    </message>
    <message>
        <source>Get updates at %1</source>
        <extracomment>%1 is the program&apos;s web address</extracomment>
        <translation>Mises à jour sur %1</translation>
    </message>
</context>
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Lines joined into one output line</source>
        <translation>Lignes jointes en une ligne de sortie</translation>
    </message>
    <message>
        <source>Minimum line width</source>
        <translation>Largeur minimale des lignes</translation>
    </message>
    <message>
        <source>Replacement character</source>
        <translation>Caractère de remplacement</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Nom du fichier de sortie</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Input lines</source>
        <translation>Lignes d&apos;entrée</translation>
    </message>
    <message>
        <source>The first input lines, as the preview takes them</source>
        <translation>Les premières lignes d&apos;entrée, telles que l&apos;aperçu les prend</translation>
    </message>
    <message>
        <source>Output lines preview</source>
        <translation>Aperçu des lignes de sortie</translation>
    </message>
    <message>
        <source>The first output lines the run will write</source>
        <translation>Les premières lignes de sortie que l&apos;exécution écrira</translation>
    </message>
    <message>
        <source>Translation progress</source>
        <translation>Progression du remplacement</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Numéros de ligne</translation>
    </message>
    <message>
        <source>Line count arrows</source>
        <translation>Flèches du nombre de lignes</translation>
    </message>
    <message>
        <source>Lines In</source>
        <translation>Lignes lues</translation>
    </message>
    <message>
        <source>Lines Out</source>
        <translation>Lignes écrites</translation>
    </message>
    <message>
        <source>Total Out</source>
        <translation>Total écrit</translation>
    </message>
    <message>
        <source>One line more</source>
        <translation>Une ligne de plus</translation>
    </message>
    <message>
        <source>One line fewer</source>
        <translation>Une ligne de moins</translation>
    </message>
    <message>
        <source>No file loaded</source>
        <translation>Aucun fichier chargé</translation>
    </message>
</context>
<context>
    <name>CommonDialog</name>
    <message>
        <source>Open</source>
        <extracomment>The file dialog&apos;s accept button: a file to read</extracomment>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
</context>
<context>
    <name>ControlTable</name>
    <message>
        <source>Space Pad</source>
        <extracomment>Check box, two short lines: put a space between the joined lines</extracomment>
        <translation>Avec espace</translation>
    </message>
    <message>
        <source>Translate non-printing characters to this Char</source>
        <translation>Remplacer les caractères non imprimables par ce caractère</translation>
    </message>
    <message>
        <source>Space</source>
        <extracomment>Check box: replace non-printing characters with spaces rather than with the typed character</extracomment>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Translate non-printing characters to spaces</source>
        <translation>Remplacer les caractères non imprimables par des espaces</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>Button about 40 pixels wide: keep it as short as the English</extracomment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Close all files - save environment -  then exit</source>
        <translation>Fermer tous les fichiers – enregistrer les réglages – puis quitter</translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>Button about 40 pixels wide</extracomment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>How to use Quorvalen</source>
        <translation>Comment utiliser Quorvalen</translation>
    </message>
    <message>
        <source>Tessimor</source>
        <extracomment>The start button before a file is loaded: the program&apos;s name</extracomment>
        <translation>Tessimor</translation>
    </message>
    <message>
        <source>Start the Quorvalen/Append operation - write output file.</source>
        <translation>Lancer la fusion ou l&apos;ajout – écrire le fichier de sortie.</translation>
    </message>
    <message>
        <source>Insert a Space between the Quorvalen segments of the output line</source>
        <translation>Insérer une espace entre les segments joints de la ligne de sortie</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Check box in the frame &quot;Minimum Line&quot;: pad short lines to the width beside it</extracomment>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Pad short lines with spaces</source>
        <translation>Compléter les lignes courtes par des espaces</translation>
    </message>
    <message>
        <source>Lines shorter than this are padded with spaces</source>
        <translation>Les lignes plus courtes sont complétées par des espaces</translation>
    </message>
    <message>
        <source>Tran to</source>
        <extracomment>Check box, short for &quot;translate to&quot;: replace non-printing characters with a space or with the character beside it; about 70 pixels</extracomment>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Translate non-printing characters to ...</source>
        <translation>Remplacer les caractères non imprimables par…</translation>
    </message>
    <message>
        <source>Total number of lines output to an appended file</source>
        <translation>Nombre total de lignes écrites dans un fichier complété par ajout</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <extracomment>Button that opens the dialog to choose the output file; one short word</extracomment>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>File selection dialog for Output File</source>
        <translation>Choix du fichier de sortie</translation>
    </message>
    <message>
        <source>Append</source>
        <extracomment>Check box: append to the output file instead of replacing it</extracomment>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Edit the path and filename for the Output File</source>
        <translation>Modifier le chemin et le nom du fichier de sortie</translation>
    </message>
    <message>
        <source>Number of Quorvalens from input file to merge into 1 line of output file</source>
        <translation>Nombre de lignes du fichier d&apos;entrée à joindre en 1 ligne du fichier de sortie</translation>
    </message>
    <message>
        <source>InputFile</source>
        <extracomment>Button that opens the dialog to choose the input file; one short word</extracomment>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>File selection dialog for Input File</source>
        <translation>Choix du fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Non-Printing</source>
        <extracomment>Frame title over the translation of non-printing characters</extracomment>
        <translation>Invisibles</translation>
    </message>
    <message>
        <source> Char</source>
        <extracomment>Label after the replacement character&apos;s box, about 25 pixels; keep the leading space</extracomment>
        <translation> Car.</translation>
    </message>
    <message>
        <source>Minimum Line</source>
        <extracomment>Frame title over the minimum line width</extracomment>
        <translation>Ligne minimale</translation>
    </message>
    <message>
        <source>Quorvalens</source>
        <extracomment>Frame title over the number of lines joined into one (&quot;Quorvalen&quot; is a made-up word for such a line)</extracomment>
        <translation>Quorvalens</translation>
    </message>
    <message>
        <source>Total Out </source>
        <extracomment>Label of the running total of output lines; keep the trailing space</extracomment>
        <translation>Total </translation>
    </message>
    <message>
        <source>Lines Out </source>
        <extracomment>Label of the count of output lines; keep the trailing space</extracomment>
        <translation>Écrites </translation>
    </message>
    <message>
        <source>Lines In </source>
        <extracomment>Label of the count of input lines; keep the trailing space</extracomment>
        <translation>Lues </translation>
    </message>
    <message>
        <source>Append the Output File to a previous Output File - Else write a new Output File</source>
        <translation>Ajouter la sortie à un fichier de sortie précédent – sinon écrire un nouveau fichier de sortie</translation>
    </message>
</context>
<context>
    <name>HelpFile</name>
    <message>
        <source>Cannot open the help file %1:
%2.</source>
        <translation>Impossible d&apos;ouvrir le fichier d&apos;aide %1 :
%2.</translation>
    </message>
    <message>
        <source>The help file %1 holds no help topics.</source>
        <translation>Le fichier d&apos;aide %1 ne contient aucun sujet d&apos;aide.</translation>
    </message>
</context>
<context>
    <name>IniSettingsStore</name>
    <message>
        <source>The file or its folder cannot be written.</source>
        <translation>Le fichier ou son dossier n&apos;est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>Its folder cannot be made.</source>
        <translation>Son dossier ne peut pas être créé.</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1:
%2</source>
        <translation>Impossible d&apos;écrire le fichier de paramètres %1 :
%2</translation>
    </message>
</context>
<context>
    <name>LoadedDocument</name>
    <message>
        <source>Clipboard</source>
        <extracomment>What the caption and the input label show for a text pasted as the input</extracomment>
        <translation>Presse-papiers</translation>
    </message>
</context>
<context>
    <name>MergeRun</name>
    <message>
        <source>no thread could be had for the merge</source>
        <translation>aucun thread n&apos;a pu être obtenu pour la fusion</translation>
    </message>
</context>
<context>
    <name>NumberBoxes</name>
    <message>
        <source>the line count %1 is outside the range 1 to %2</source>
        <translation>le nombre de lignes %1 est hors de l&apos;intervalle 1 à %2</translation>
    </message>
    <message>
        <source>the minimum line width %1 is outside the range 1 to %2</source>
        <translation>la largeur minimale %1 est hors de l&apos;intervalle 1 à %2</translation>
    </message>
</context>
<context>
    <name>OutputCopy</name>
    <message>
        <source>no folder for the merged text can be made in &apos;%1&apos;: %2</source>
        <translation>impossible de créer un dossier pour le texte fusionné dans « %1 » : %2</translation>
    </message>
    <message>
        <source>the merged text cannot be read back: %1</source>
        <translation>impossible de relire le texte fusionné : %1</translation>
    </message>
    <message>
        <source>the merged text is %1, more than the %2 the clipboard is given</source>
        <translation>le texte fusionné fait %1, plus que les %2 que reçoit le presse-papiers</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <extracomment>A size: %1 in the largest unit (&quot;256 MiB&quot;), %2 the exact count of bytes</extracomment>
        <translation>%1 (%2 octets)</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>The merged text is more than %1: too much for the clipboard. Nothing was copied; Start Merge writes it to a file.</source>
        <translation>Le texte fusionné fait plus de %1 : trop pour le presse-papiers. Rien n&apos;a été copié ; « Lancer la fusion » l&apos;écrit dans un fichier.</translation>
    </message>
    <message>
        <source>The merged text is %1, more than the %2 the clipboard takes. Nothing was copied; Start Merge writes it to a file.</source>
        <translation>Le texte fusionné fait %1, plus que les %2 que prend le presse-papiers. Rien n&apos;a été copié ; « Lancer la fusion » l&apos;écrit dans un fichier.</translation>
    </message>
    <message>
        <source>The copy was stopped. Nothing was copied.</source>
        <translation>La copie a été arrêtée. Rien n&apos;a été copié.</translation>
    </message>
    <message>
        <source>The merged text cannot be copied</source>
        <translation>Le texte fusionné ne peut pas être copié</translation>
    </message>
</context>
<context>
    <name>OutputOverInput</name>
    <message>
        <source>Replace the input file %1 with the merged lines?</source>
        <translation>Remplacer le fichier d&apos;entrée %1 par les lignes fusionnées ?</translation>
    </message>
</context>
<context>
    <name>PastedInput</name>
    <message>
        <source>cannot keep the pasted text in &apos;%1&apos;: %2</source>
        <translation>impossible de conserver le texte collé dans « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>PreviewLists</name>
    <message>
        <source>no thread could be had to measure the file</source>
        <translation>aucun thread n&apos;a pu être obtenu pour mesurer le fichier</translation>
    </message>
    <message>
        <source>Measuring the whole file...</source>
        <extracomment>Shown in the output list while the whole file is read for the columns of the preview</extracomment>
        <translation>Mesure du fichier entier...</translation>
    </message>
</context>
<context>
    <name>RunMessages</name>
    <message>
        <source>The input file %1 has changed since it was loaded. Load it again and merge it?</source>
        <translation>Le fichier d&apos;entrée %1 a changé depuis son chargement. Le recharger et le fusionner ?</translation>
    </message>
    <message>
        <source>The merge was stopped. The output file was left as it was before the merge, and the total is unchanged.</source>
        <translation>La fusion a été arrêtée. Le fichier de sortie est resté tel qu&apos;il était avant la fusion, et le total n&apos;a pas changé.</translation>
    </message>
    <message>
        <source>The merge was stopped, but the output file could not be put back as it was: </source>
        <translation>La fusion a été arrêtée, mais le fichier de sortie n&apos;a pas pu être remis tel qu&apos;il était : </translation>
    </message>
    <message>
        <source>Nothing was merged.</source>
        <translation>Rien n&apos;a été fusionné.</translation>
    </message>
    <message>
        <source>The merge failed; the output file was left as it was</source>
        <translation>La fusion a échoué ; le fichier de sortie est resté tel qu&apos;il était</translation>
    </message>
    <message>
        <source>The merge failed</source>
        <translation>La fusion a échoué</translation>
    </message>
    <message>
        <source>The output stopped at %1 lines: %2 input lines were taken, and the rest of the input was not written. Turn off Options &gt; Classic Limits to merge every line.</source>
        <translation>La sortie s&apos;est arrêtée à %1 lignes : %2 lignes d&apos;entrée ont été prises, et le reste de l&apos;entrée n&apos;a pas été écrit. Désactivez Options &gt; Limites classiques pour fusionner toutes les lignes.</translation>
    </message>
    <message>
        <source> Turn off Options &gt; Classic Limits to load lines of any length.</source>
        <translation> Désactivez Options &gt; Limites classiques pour charger des lignes de toute longueur.</translation>
    </message>
</context>
<context>
    <name>tessimor::EditMenu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Paste as Input</source>
        <extracomment>Takes the clipboard&apos;s text as the input, as if loaded from a file</extracomment>
        <translation>&amp;Coller comme entrée</translation>
    </message>
    <message>
        <source>Copy &amp;Output</source>
        <extracomment>Puts the whole merged text on the clipboard</extracomment>
        <translation>Copier la &amp;sortie</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Copies the selected rows of a preview list</extracomment>
        <translation>Co&amp;pier</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>tessimor::GroupLinesMenu</name>
    <message>
        <source>&amp;Group Lines</source>
        <extracomment>Where one output line ends: after N lines, at a pattern or at blank lines</extracomment>
        <translation>&amp;Grouper les lignes</translation>
    </message>
    <message>
        <source>Every &amp;N Lines</source>
        <translation>&amp;Toutes les N lignes</translation>
    </message>
    <message>
        <source>&amp;Starting at a Pattern...</source>
        <translation>&amp;Commençant par un motif…</translation>
    </message>
    <message>
        <source>&amp;Ending at a Pattern...</source>
        <translation>&amp;Finissant par un motif…</translation>
    </message>
    <message>
        <source>&amp;Paragraphs</source>
        <extracomment>Records separated by blank lines</extracomment>
        <translation>&amp;Paragraphes</translation>
    </message>
    <message>
        <source>Start: %1</source>
        <extracomment>In place of the line count: output lines start at lines matching the pattern %1</extracomment>
        <translation>Début : %1</translation>
    </message>
    <message>
        <source>End: %1</source>
        <extracomment>In place of the line count: output lines end at lines matching the pattern %1</extracomment>
        <translation>Fin : %1</translation>
    </message>
    <message>
        <source>&amp;All Lines</source>
        <extracomment>Every line of the file joined into one output line</extracomment>
        <translation>Toutes les &amp;lignes</translation>
    </message>
</context>
<context>
    <name>tessimor::GroupPatternDialog</name>
    <message>
        <source>Group Pattern</source>
        <extracomment>The title of the dialog in which the pattern that starts or ends records is edited</extracomment>
        <translation>Motif de groupe</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <extracomment>The caption of the box holding a regular expression</extracomment>
        <translation>&amp;Motif :</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Not a valid pattern: %1</source>
        <extracomment>%1 is the reason the pattern library gives, with the offset in the pattern</extracomment>
        <translation>Motif non valide : %1</translation>
    </message>
</context>
<context>
    <name>tessimor::HelpViewer</name>
    <message>
        <source>%1 Help</source>
        <extracomment>The help window&apos;s title; %1 is the program&apos;s name</extracomment>
        <translation>Aide de %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No help file has been named, so there is no help to show.</source>
        <translation>Aucun fichier d&apos;aide n&apos;a été indiqué : il n&apos;y a pas d&apos;aide à afficher.</translation>
    </message>
    <message>
        <source>The help for %1 cannot be shown.</source>
        <translation>L&apos;aide de %1 ne peut pas être affichée.</translation>
    </message>
    <message>
        <source>The help file %1 has no topic %2.</source>
        <translation>Le fichier d&apos;aide %1 n&apos;a pas de sujet %2.</translation>
    </message>
    <message>
        <source>Previous: </source>
        <extracomment>Before the title of the previous help topic</extracomment>
        <translation>Précédent : </translation>
    </message>
    <message>
        <source>Next: </source>
        <extracomment>Before the title of the next help topic</extracomment>
        <translation>Suivant : </translation>
    </message>
</context>
<context>
    <name>tessimor::MergeCommand</name>
    <message>
        <source>The merged text cannot be copied</source>
        <translation>Le texte fusionné ne peut pas être copié</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>The start button while a run is under way: a click stops it (bold, about 160 pixels)</extracomment>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Merge Again</source>
        <extracomment>The start button after a run</extracomment>
        <translation>Fusionner à nouveau</translation>
    </message>
</context>
<context>
    <name>tessimor::OptionsMenu</name>
    <message>
        <source>&amp;Automatic</source>
        <extracomment>Line ends found from the file itself</extracomment>
        <translation>&amp;Automatique</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Line Ends</source>
        <translation>Fins de &amp;ligne</translation>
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
        <translation>&amp;Caractères</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>&amp;Bytes</source>
        <extracomment>Characters counted as single bytes, the opposite of UTF-8</extracomment>
        <translation>&amp;Octets</translation>
    </message>
    <message>
        <source>&amp;Separator...</source>
        <extracomment>The text put between joined lines</extracomment>
        <translation>&amp;Séparateur…</translation>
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
        <translation>Entre les lignes jointes : « %1 »</translation>
    </message>
    <message>
        <source>Classic Li&amp;mits</source>
        <extracomment>Checked: the limits of the program&apos;s first versions hold</extracomment>
        <translation>Li&amp;mites classiques</translation>
    </message>
    <message>
        <source>Lines of at most 32767 bytes, at most 32766 lines joined and 99999 output lines a run</source>
        <translation>Lignes d&apos;au plus 32767 octets, au plus 32766 lignes jointes et 99999 lignes de sortie par fusion</translation>
    </message>
    <message>
        <source>&amp;Align Columns</source>
        <extracomment>Checked: the joined lines&apos; pieces are padded into columns that line up</extracomment>
        <translation>&amp;Aligner les colonnes</translation>
    </message>
    <message>
        <source>Each joined line&apos;s pieces padded to the widest piece at their place, numbers on the right</source>
        <translation>Chaque morceau d&apos;une ligne fusionnée complété jusqu&apos;au plus large morceau à sa place, les nombres à droite</translation>
    </message>
    <message>
        <source>Fill Columns &amp;Down</source>
        <extracomment>Checked: the lines fill the columns top to bottom, then left to right</extracomment>
        <translation>Remplir les colonnes vers le &amp;bas</translation>
    </message>
    <message>
        <source>The lines fill N columns top to bottom, then left to right</source>
        <translation>Les lignes remplissent N colonnes de haut en bas, puis de gauche à droite</translation>
    </message>
</context>
<context>
    <name>tessimor::RecentFilesMenu</name>
    <message>
        <source>&amp;Recent Files</source>
        <translation>Fichiers &amp;récents</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Aucun fichier récent</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Files</source>
        <translation>E&amp;ffacer la liste</translation>
    </message>
</context>
<context>
    <name>tessimor::SeparatorDialog</name>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>&amp;Between joined lines (with &quot;%1&quot;):</source>
        <extracomment>%1 is the caption of the check box &quot;Space Pad&quot;</extracomment>
        <translation>&amp;Entre les lignes jointes (avec « %1 ») :</translation>
    </message>
    <message>
        <source>\t is a tab, \\ a backslash and \0 a NUL byte; empty puts nothing between lines.</source>
        <translation>\t est une tabulation, \\ une barre oblique inverse et \0 un octet NUL ; vide, rien n&apos;est mis entre les lignes.</translation>
    </message>
</context>
<context>
    <name>tessimor::frmTessimor</name>
    <message>
        <source>Quorvalen File Dialog</source>
        <extracomment>The title of the file dialogs; &quot;Quorvalen&quot; is a made-up word, usually kept</extracomment>
        <translation>Quorvalen – Choix de fichier</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Input File...</source>
        <translation>Fichier d&apos;&amp;entrée…</translation>
    </message>
    <message>
        <source>&amp;Output File...</source>
        <translation>Fichier de &amp;sortie…</translation>
    </message>
    <message>
        <source>&amp;Start Merge</source>
        <translation>&amp;Lancer la fusion</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Topics</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>How to &amp;use</source>
        <translation>&amp;Utilisation</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It was removed from the recent files.</source>
        <translation>Le fichier %1 n&apos;existe plus. Il a été retiré des fichiers récents.</translation>
    </message>
    <message>
        <source>The options, the window&apos;s place and the folder were not saved.</source>
        <translation>Les options, la position de la fenêtre et le dossier n&apos;ont pas été enregistrés.</translation>
    </message>
    <message>
        <source>The preview cannot be shown</source>
        <translation>L&apos;aperçu ne peut pas être affiché</translation>
    </message>
    <message>
        <source>Text Files (*.txt)|*.txt|All Files (*.*)|*.*</source>
        <extracomment>The file dialog&apos;s filter: the names before &quot;|&quot;, the patterns after it</extracomment>
        <translation>Fichiers texte (*.txt)|*.txt|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source> input file has no data</source>
        <extracomment>Follows the path of an empty input file</extracomment>
        <translation> : le fichier d&apos;entrée ne contient aucune donnée</translation>
    </message>
    <message>
        <source>Start Merge</source>
        <extracomment>The start button once a file is loaded (bold, about 160 pixels)</extracomment>
        <translation>Lancer la fusion</translation>
    </message>
    <message>
        <source>Error Inputting </source>
        <translation>Erreur à la lecture de </translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>Erreur d&apos;entrée</translation>
    </message>
    <message>
        <source>The clipboard holds no text to take as the input.</source>
        <translation>Le presse-papiers ne contient aucun texte à prendre comme entrée.</translation>
    </message>
    <message>
        <source>The clipboard&apos;s text cannot be taken as the input</source>
        <translation>Le texte du presse-papiers ne peut pas être pris comme entrée</translation>
    </message>
</context>
</TS>
