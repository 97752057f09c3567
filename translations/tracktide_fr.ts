<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Command</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Charger</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Add &amp;Files</source>
        <translation>&amp;Ajouter des fichiers</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lecture</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêt</translation>
    </message>
    <message>
        <source>&amp;Next Track</source>
        <translation>Piste &amp;suivante</translation>
    </message>
    <message>
        <source>P&amp;revious Track</source>
        <translation>Piste pré&amp;cédente</translation>
    </message>
    <message>
        <source>Seek &amp;Back 5 s</source>
        <translation>&amp;Reculer de 5 s</translation>
    </message>
    <message>
        <source>Seek &amp;Forward 5 s</source>
        <translation>A&amp;vancer de 5 s</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Plus fort</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Moins &amp;fort</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>&amp;Muet</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <translation>&amp;Rapide</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normale</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <translation>&amp;Lente</translation>
    </message>
    <message>
        <source>Show &amp;Titles</source>
        <translation>Afficher les t&amp;itres</translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation>&amp;Aléatoire</translation>
    </message>
    <message>
        <source>&amp;How To Use</source>
        <translation>&amp;Mode d&apos;emploi</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Jump to Entry...</source>
        <translation>&amp;Aller à l&apos;entrée...</translation>
    </message>
    <message>
        <source>By &amp;File Name</source>
        <translation>Par nom de &amp;fichier</translation>
    </message>
    <message>
        <source>By Full &amp;Path</source>
        <translation>Par &amp;chemin complet</translation>
    </message>
    <message>
        <source>By &amp;Title</source>
        <translation>Par &amp;titre</translation>
    </message>
    <message>
        <source>By &amp;Artist, Album and Track</source>
        <translation>Par &amp;artiste, album et piste</translation>
    </message>
    <message>
        <source>&amp;Reverse Order</source>
        <translation>Ordre &amp;inverse</translation>
    </message>
    <message>
        <source>Remove &amp;Duplicates</source>
        <translation>Supprimer les &amp;doublons</translation>
    </message>
    <message>
        <source>Remove &amp;Missing Files</source>
        <translation>Supprimer les fichiers &amp;manquants</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Désactivé</translation>
    </message>
    <message>
        <source>&amp;Track</source>
        <translation>&amp;Piste</translation>
    </message>
    <message>
        <source>&amp;Album</source>
        <translation>&amp;Album</translation>
    </message>
    <message>
        <source>&amp;Notifications</source>
        <translation>&amp;Notifications</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Plein écran</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Are you sure? This will remove every song from the playlist!</source>
        <translation>Êtes-vous sûr ? Tous les morceaux seront retirés de la liste de lecture !</translation>
    </message>
    <message>
        <source>Tracktide %1, a small playlist player for the Linux desktop.

Written by the Tracktide developers, with Qt and GStreamer.

%2</source>
        <translation>Tracktide %1, un petit lecteur de listes de lecture pour le bureau Linux.

Écrit par les développeurs de Tracktide, avec Qt et GStreamer.

%2</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation (de, fr, es): the help page tracktide-help.CODE.html shows</extracomment>
        <translation>fr</translation>
    </message>
    <message>
        <source>How to use Tracktide</source>
        <translation>Utiliser Tracktide</translation>
    </message>
</context>
<context>
    <name>LoadResult</name>
    <message>
        <source>entry %1 (%2) holds a line break, which a playlist file cannot keep</source>
        <translation>l&apos;entrée %1 (%2) contient un saut de ligne, qu&apos;un fichier de liste de lecture ne peut pas conserver</translation>
    </message>
    <message>
        <source>The playlist cannot be read: %1.</source>
        <translation>La liste de lecture ne peut pas être lue : %1.</translation>
    </message>
    <message>
        <source>Line %1 holds no folder; the entries before it were loaded.</source>
        <translation>La ligne %1 ne contient aucun dossier ; les entrées précédentes ont été chargées.</translation>
    </message>
    <message>
        <source>Line %1 is longer than any path can be; the entries before it were loaded.</source>
        <translation>La ligne %1 est plus longue que tout chemin possible ; les entrées précédentes ont été chargées.</translation>
    </message>
    <message>
        <source>The playlist is full at line %1; the entries before it were loaded.</source>
        <translation>La liste de lecture est pleine à la ligne %1 ; les entrées précédentes ont été chargées.</translation>
    </message>
</context>
<context>
    <name>MediaGatherer</name>
    <message>
        <source>it lies more than %1 folders deep, too deep to follow, and was left out</source>
        <translation>il se trouve à plus de %1 dossiers de profondeur, trop loin pour être suivi, et a été ignoré</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a media file, a folder or a playlist</source>
        <translation>ce n&apos;est ni un fichier multimédia, ni un dossier, ni une liste de lecture</translation>
    </message>
    <message>
        <source>the playlist names no file</source>
        <translation>la liste de lecture ne cite aucun fichier</translation>
    </message>
    <message>
        <source>it is not a local file</source>
        <translation>ce n&apos;est pas un fichier local</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Controls</source>
        <translation>&amp;Lecture</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>Li&amp;ste de lecture</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Trier</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Volume</source>
        <translation>&amp;Volume</translation>
    </message>
    <message>
        <source>&amp;Speed</source>
        <translation>Vi&amp;tesse</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Langue</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Video</source>
        <translation>&amp;Vidéo</translation>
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
        <translation>Délai dépassé à l&apos;ouverture du média</translation>
    </message>
    <message>
        <source>GStreamer is not available</source>
        <translation>GStreamer n&apos;est pas disponible</translation>
    </message>
    <message>
        <source>No file given</source>
        <translation>Aucun fichier indiqué</translation>
    </message>
    <message>
        <source>The path holds a NUL byte and names no file</source>
        <translation>Le chemin contient un octet NUL et ne désigne aucun fichier</translation>
    </message>
    <message>
        <source>Not a file path</source>
        <translation>Ce n&apos;est pas un chemin de fichier</translation>
    </message>
    <message>
        <source>Opening the media did not finish in time</source>
        <translation>L&apos;ouverture du média ne s&apos;est pas terminée à temps</translation>
    </message>
    <message>
        <source>Moving within the media did not finish in time</source>
        <translation>Le déplacement dans le média ne s&apos;est pas terminé à temps</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>La lecture a échoué</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>TrackMenus</name>
    <message>
        <source>Track %1</source>
        <translation>Piste %1</translation>
    </message>
    <message>
        <source>Open Subtitles</source>
        <translation>Ouvrir des sous-titres</translation>
    </message>
    <message>
        <source>Subtitles (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;All Files (*)</source>
        <translation>Sous-titres (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Désactivés</translation>
    </message>
    <message>
        <source>%1 (unreadable)</source>
        <translation>%1 (illisible)</translation>
    </message>
    <message>
        <source>Open &amp;Subtitles...</source>
        <translation>Ouvrir des &amp;sous-titres...</translation>
    </message>
    <message>
        <source>&amp;No Audio Tracks</source>
        <translation>&amp;Aucune piste audio</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>Sous-&amp;titres</translation>
    </message>
    <message>
        <source>&amp;Audio Track</source>
        <translation>Piste &amp;audio</translation>
    </message>
</context>
<context>
    <name>tracktide::AddFilesWindow</name>
    <message>
        <source>Every media file</source>
        <translation>Tous les fichiers multimédias</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Ces fichiers ne peuvent pas figurer dans une liste de lecture, car leur nom contient un saut de ligne :</translation>
    </message>
</context>
<context>
    <name>tracktide::CommandRunner</name>
    <message>
        <source>No duplicate entries found.</source>
        <translation>Aucune entrée en double trouvée.</translation>
    </message>
    <message>
        <source>No missing files found.</source>
        <translation>Aucun fichier manquant trouvé.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entry.</source>
        <translation>%1 entrée en double supprimée.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entries.</source>
        <translation>%1 entrées en double supprimées.</translation>
    </message>
    <message>
        <source>Removed %1 entry whose file is missing.</source>
        <translation>%1 entrée dont le fichier manque a été supprimée.</translation>
    </message>
    <message>
        <source>Removed %1 entries whose files are missing.</source>
        <translation>%1 entrées dont les fichiers manquent ont été supprimées.</translation>
    </message>
</context>
<context>
    <name>tracktide::FileWindow</name>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>tracktide::JumpWindow</name>
    <message>
        <source>Jump to Entry</source>
        <translation>Aller à l&apos;entrée</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Mots à chercher</translation>
    </message>
    <message>
        <source>Matching entries</source>
        <translation>Entrées correspondantes</translation>
    </message>
</context>
<context>
    <name>tracktide::LoadWindow</name>
    <message>
        <source>Load Playlist</source>
        <translation>Charger la liste de lecture</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>Impossible de charger la liste de lecture %1.</translation>
    </message>
</context>
<context>
    <name>tracktide::MainWindow</name>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Select Start</source>
        <translation>Début de sélection</translation>
    </message>
    <message>
        <source>Select End</source>
        <translation>Fin de sélection</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Boucle</translation>
    </message>
    <message>
        <source>AutoPlay</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Voir la liste</translation>
    </message>
    <message>
        <source>Click to play</source>
        <translation>Clic pour lire</translation>
    </message>
</context>
<context>
    <name>tracktide::MediaOpener</name>
    <message>
        <source>Could not open the playlist %1.</source>
        <translation>Impossible d&apos;ouvrir la liste de lecture %1.</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>Impossible de charger la liste de lecture %1.</translation>
    </message>
    <message>
        <source>The playlist is full: %1 of the files were not added.</source>
        <translation>La liste de lecture est pleine : %1 des fichiers n&apos;ont pas été ajoutés.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are not local files and were left out.</source>
        <translation>%1 entrées des listes de lecture données ne sont pas des fichiers locaux et ont été ignorées.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are more than a playlist can hold and were left out.</source>
        <translation>%1 entrées des listes de lecture données dépassent ce qu&apos;une liste de lecture peut contenir et ont été ignorées.</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Ces fichiers ne peuvent pas figurer dans une liste de lecture, car leur nom contient un saut de ligne :</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPanel</name>
    <message>
        <source>Playlist:</source>
        <translation>Liste :</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Liste de lecture</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Ordre</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Playlist tools</source>
        <translation>Outils de liste</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sauver</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPresentation</name>
    <message>
        <source>Title: %1</source>
        <translation>Titre : %1</translation>
    </message>
    <message>
        <source>Artist: %1</source>
        <translation>Artiste : %1</translation>
    </message>
    <message>
        <source>Album: %1</source>
        <translation>Album : %1</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Durée : %1</translation>
    </message>
    <message>
        <source>Could not be played: %1</source>
        <translation>Lecture impossible : %1</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>raison inconnue</translation>
    </message>
</context>
<context>
    <name>tracktide::SaveWindow</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Could not save the playlist %1.</source>
        <translation>Impossible d&apos;enregistrer la liste de lecture %1.</translation>
    </message>
</context>
<context>
    <name>tracktide::WelcomeWindow</name>
    <message>
        <source>Welcome to Tracktide</source>
        <translation>Bienvenue dans Tracktide</translation>
    </message>
    <message>
        <source>Welcome! This is the first time Tracktide has been run on this computer. We hope you enjoy it.</source>
        <translation>Bienvenue ! C&apos;est la première fois que Tracktide est lancé sur cet ordinateur. Nous espérons qu&apos;il vous plaira.</translation>
    </message>
    <message>
        <source>Click &quot;Help&quot; to find out how to use Tracktide, or &quot;Continue&quot; when you are ready.</source>
        <translation>Cliquez sur « Aide » pour apprendre à utiliser Tracktide, ou sur « Continuer » quand vous êtes prêt.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
</TS>
