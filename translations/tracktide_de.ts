<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Command</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Add &amp;Files</source>
        <translation>&amp;Dateien hinzufügen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergeben</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>&amp;Next Track</source>
        <translation>&amp;Nächster Titel</translation>
    </message>
    <message>
        <source>P&amp;revious Track</source>
        <translation>&amp;Vorheriger Titel</translation>
    </message>
    <message>
        <source>Seek &amp;Back 5 s</source>
        <translation>5 s &amp;zurückspulen</translation>
    </message>
    <message>
        <source>Seek &amp;Forward 5 s</source>
        <translation>5 s v&amp;orspulen</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Lauter</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>L&amp;eiser</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>&amp;Stumm</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <translation>&amp;Schnell</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <translation>&amp;Langsam</translation>
    </message>
    <message>
        <source>Show &amp;Titles</source>
        <translation>&amp;Titel anzeigen</translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation>&amp;Zufallswiedergabe</translation>
    </message>
    <message>
        <source>&amp;How To Use</source>
        <translation>&amp;Anleitung</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Jump to Entry...</source>
        <translation>Zu &amp;Eintrag springen...</translation>
    </message>
    <message>
        <source>By &amp;File Name</source>
        <translation>Nach &amp;Dateiname</translation>
    </message>
    <message>
        <source>By Full &amp;Path</source>
        <translation>Nach vollständigem &amp;Pfad</translation>
    </message>
    <message>
        <source>By &amp;Title</source>
        <translation>Nach &amp;Titel</translation>
    </message>
    <message>
        <source>By &amp;Artist, Album and Track</source>
        <translation>Nach &amp;Interpret, Album und Titelnummer</translation>
    </message>
    <message>
        <source>&amp;Reverse Order</source>
        <translation>&amp;Umgekehrte Reihenfolge</translation>
    </message>
    <message>
        <source>Remove &amp;Duplicates</source>
        <translation>&amp;Doppelte entfernen</translation>
    </message>
    <message>
        <source>Remove &amp;Missing Files</source>
        <translation>&amp;Fehlende Dateien entfernen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Aus</translation>
    </message>
    <message>
        <source>&amp;Track</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>&amp;Album</source>
        <translation>A&amp;lbum</translation>
    </message>
    <message>
        <source>&amp;Notifications</source>
        <translation>&amp;Benachrichtigungen</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Are you sure? This will remove every song from the playlist!</source>
        <translation>Sind Sie sicher? Damit werden alle Titel aus der Wiedergabeliste entfernt!</translation>
    </message>
    <message>
        <source>Tracktide %1, a small playlist player for the Linux desktop.

Written by the Tracktide developers, with Qt and GStreamer.

%2</source>
        <translation>Tracktide %1, ein kleiner Wiedergabelisten-Player für den Linux-Desktop.

Geschrieben von den Tracktide-Entwicklern, mit Qt und GStreamer.

%2</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation (de, fr, es): the help page tracktide-help.CODE.html shows</extracomment>
        <translation>de</translation>
    </message>
    <message>
        <source>How to use Tracktide</source>
        <translation>Tracktide benutzen</translation>
    </message>
</context>
<context>
    <name>LoadResult</name>
    <message>
        <source>entry %1 (%2) holds a line break, which a playlist file cannot keep</source>
        <translation>Eintrag %1 (%2) enthält einen Zeilenumbruch, den eine Wiedergabelisten-Datei nicht aufnehmen kann</translation>
    </message>
    <message>
        <source>The playlist cannot be read: %1.</source>
        <translation>Die Wiedergabeliste kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Line %1 holds no folder; the entries before it were loaded.</source>
        <translation>Zeile %1 enthält keinen Ordner; die Einträge davor wurden geladen.</translation>
    </message>
    <message>
        <source>Line %1 is longer than any path can be; the entries before it were loaded.</source>
        <translation>Zeile %1 ist länger, als ein Pfad sein kann; die Einträge davor wurden geladen.</translation>
    </message>
    <message>
        <source>The playlist is full at line %1; the entries before it were loaded.</source>
        <translation>Die Wiedergabeliste ist bei Zeile %1 voll; die Einträge davor wurden geladen.</translation>
    </message>
</context>
<context>
    <name>MediaGatherer</name>
    <message>
        <source>it lies more than %1 folders deep, too deep to follow, and was left out</source>
        <translation>es liegt mehr als %1 Ordner tief, zu tief, um ihm zu folgen, und wurde ausgelassen</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine normale Datei</translation>
    </message>
    <message>
        <source>it is not a media file, a folder or a playlist</source>
        <translation>es ist weder eine Mediendatei noch ein Ordner oder eine Wiedergabeliste</translation>
    </message>
    <message>
        <source>the playlist names no file</source>
        <translation>die Wiedergabeliste nennt keine Datei</translation>
    </message>
    <message>
        <source>it is not a local file</source>
        <translation>es ist keine lokale Datei</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Controls</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>Wiedergabe&amp;liste</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Sortieren</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Volume</source>
        <translation>&amp;Lautstärke</translation>
    </message>
    <message>
        <source>&amp;Speed</source>
        <translation>&amp;Geschwindigkeit</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Video</source>
        <translation>&amp;Video</translation>
    </message>
    <message>
        <source>&amp;ReplayGain</source>
        <translation>&amp;ReplayGain</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Timed out opening the media</source>
        <translation>Zeitüberschreitung beim Öffnen des Mediums</translation>
    </message>
    <message>
        <source>GStreamer is not available</source>
        <translation>GStreamer ist nicht verfügbar</translation>
    </message>
    <message>
        <source>No file given</source>
        <translation>Keine Datei angegeben</translation>
    </message>
    <message>
        <source>The path holds a NUL byte and names no file</source>
        <translation>Der Pfad enthält ein NUL-Byte und benennt keine Datei</translation>
    </message>
    <message>
        <source>Not a file path</source>
        <translation>Kein Dateipfad</translation>
    </message>
    <message>
        <source>Opening the media did not finish in time</source>
        <translation>Das Öffnen des Mediums wurde nicht rechtzeitig fertig</translation>
    </message>
    <message>
        <source>Moving within the media did not finish in time</source>
        <translation>Das Springen im Medium wurde nicht rechtzeitig fertig</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>Wiedergabe fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>Not a regular file</source>
        <translation>Keine normale Datei</translation>
    </message>
</context>
<context>
    <name>TrackMenus</name>
    <message>
        <source>Track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source>Open Subtitles</source>
        <translation>Untertitel öffnen</translation>
    </message>
    <message>
        <source>Subtitles (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;All Files (*)</source>
        <translation>Untertitel (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Aus</translation>
    </message>
    <message>
        <source>%1 (unreadable)</source>
        <translation>%1 (nicht lesbar)</translation>
    </message>
    <message>
        <source>Open &amp;Subtitles...</source>
        <translation>Untertitel ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;No Audio Tracks</source>
        <translation>&amp;Keine Tonspuren</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Untertitel</translation>
    </message>
    <message>
        <source>&amp;Audio Track</source>
        <translation>&amp;Tonspur</translation>
    </message>
</context>
<context>
    <name>tracktide::AddFilesWindow</name>
    <message>
        <source>Every media file</source>
        <translation>Alle Mediendateien</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzu</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Diese Dateien können nicht in einer Wiedergabeliste stehen, da ihre Namen einen Zeilenumbruch enthalten:</translation>
    </message>
</context>
<context>
    <name>tracktide::CommandRunner</name>
    <message>
        <source>No duplicate entries found.</source>
        <translation>Keine doppelten Einträge gefunden.</translation>
    </message>
    <message>
        <source>No missing files found.</source>
        <translation>Keine fehlenden Dateien gefunden.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entry.</source>
        <translation>%1 doppelter Eintrag entfernt.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entries.</source>
        <translation>%1 doppelte Einträge entfernt.</translation>
    </message>
    <message>
        <source>Removed %1 entry whose file is missing.</source>
        <translation>%1 Eintrag entfernt, dessen Datei fehlt.</translation>
    </message>
    <message>
        <source>Removed %1 entries whose files are missing.</source>
        <translation>%1 Einträge entfernt, deren Dateien fehlen.</translation>
    </message>
</context>
<context>
    <name>tracktide::FileWindow</name>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>tracktide::JumpWindow</name>
    <message>
        <source>Jump to Entry</source>
        <translation>Zu Eintrag springen</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Zu suchende Wörter</translation>
    </message>
    <message>
        <source>Matching entries</source>
        <translation>Passende Einträge</translation>
    </message>
</context>
<context>
    <name>tracktide::LoadWindow</name>
    <message>
        <source>Load Playlist</source>
        <translation>Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>tracktide::MainWindow</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergeben</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Select Start</source>
        <translation>Auswahlbeginn</translation>
    </message>
    <message>
        <source>Select End</source>
        <translation>Auswahlende</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Endlos</translation>
    </message>
    <message>
        <source>AutoPlay</source>
        <translation>Autoplay</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Liste zeigen</translation>
    </message>
    <message>
        <source>Click to play</source>
        <translation>Klick spielt ab</translation>
    </message>
</context>
<context>
    <name>tracktide::MediaOpener</name>
    <message>
        <source>Could not open the playlist %1.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The playlist is full: %1 of the files were not added.</source>
        <translation>Die Wiedergabeliste ist voll: %1 der Dateien wurden nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are not local files and were left out.</source>
        <translation>%1 Einträge der angegebenen Wiedergabelisten sind keine lokalen Dateien und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are more than a playlist can hold and were left out.</source>
        <translation>%1 Einträge der angegebenen Wiedergabelisten gehen über das hinaus, was eine Wiedergabeliste fassen kann, und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Diese Dateien können nicht in einer Wiedergabeliste stehen, da ihre Namen einen Zeilenumbruch enthalten:</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPanel</name>
    <message>
        <source>Playlist:</source>
        <translation>Liste:</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entf.</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Playlist tools</source>
        <translation>Listenwerkzeuge</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Hinzu</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPresentation</name>
    <message>
        <source>Title: %1</source>
        <translation>Titel: %1</translation>
    </message>
    <message>
        <source>Artist: %1</source>
        <translation>Interpret: %1</translation>
    </message>
    <message>
        <source>Album: %1</source>
        <translation>Album: %1</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Länge: %1</translation>
    </message>
    <message>
        <source>Could not be played: %1</source>
        <translation>Konnte nicht abgespielt werden: %1</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>Grund unbekannt</translation>
    </message>
</context>
<context>
    <name>tracktide::SaveWindow</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Could not save the playlist %1.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>tracktide::WelcomeWindow</name>
    <message>
        <source>Welcome to Tracktide</source>
        <translation>Willkommen bei Tracktide</translation>
    </message>
    <message>
        <source>Welcome! This is the first time Tracktide has been run on this computer. We hope you enjoy it.</source>
        <translation>Willkommen! Tracktide wird zum ersten Mal auf diesem Computer gestartet. Wir wünschen Ihnen viel Freude damit.</translation>
    </message>
    <message>
        <source>Click &quot;Help&quot; to find out how to use Tracktide, or &quot;Continue&quot; when you are ready.</source>
        <translation>Klicken Sie auf „Hilfe“, um zu erfahren, wie Tracktide funktioniert, oder auf „Weiter“, wenn Sie bereit sind.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
</TS>
