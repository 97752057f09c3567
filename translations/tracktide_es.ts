<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Command</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Cargar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Add &amp;Files</source>
        <translation>&amp;Añadir archivos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Reproducir</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>&amp;Next Track</source>
        <translation>Pista &amp;siguiente</translation>
    </message>
    <message>
        <source>P&amp;revious Track</source>
        <translation>Pista &amp;anterior</translation>
    </message>
    <message>
        <source>Seek &amp;Back 5 s</source>
        <translation>Re&amp;troceder 5 s</translation>
    </message>
    <message>
        <source>Seek &amp;Forward 5 s</source>
        <translation>A&amp;vanzar 5 s</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>&amp;Bajar</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>Si&amp;lenciar</translation>
    </message>
    <message>
        <source>&amp;Fast</source>
        <translation>&amp;Rápida</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>&amp;Slow</source>
        <translation>&amp;Lenta</translation>
    </message>
    <message>
        <source>Show &amp;Titles</source>
        <translation>Mostrar &amp;títulos</translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation>&amp;Aleatorio</translation>
    </message>
    <message>
        <source>&amp;How To Use</source>
        <translation>&amp;Cómo se usa</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>&amp;Jump to Entry...</source>
        <translation>&amp;Ir a la entrada...</translation>
    </message>
    <message>
        <source>By &amp;File Name</source>
        <translation>Por nombre de &amp;archivo</translation>
    </message>
    <message>
        <source>By Full &amp;Path</source>
        <translation>Por ruta &amp;completa</translation>
    </message>
    <message>
        <source>By &amp;Title</source>
        <translation>Por &amp;título</translation>
    </message>
    <message>
        <source>By &amp;Artist, Album and Track</source>
        <translation>Por a&amp;rtista, álbum y pista</translation>
    </message>
    <message>
        <source>&amp;Reverse Order</source>
        <translation>Orden &amp;inverso</translation>
    </message>
    <message>
        <source>Remove &amp;Duplicates</source>
        <translation>Quitar d&amp;uplicados</translation>
    </message>
    <message>
        <source>Remove &amp;Missing Files</source>
        <translation>Quitar archivos que &amp;faltan</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Desactivado</translation>
    </message>
    <message>
        <source>&amp;Track</source>
        <translation>&amp;Pista</translation>
    </message>
    <message>
        <source>&amp;Album</source>
        <translation>Á&amp;lbum</translation>
    </message>
    <message>
        <source>&amp;Notifications</source>
        <translation>&amp;Notificaciones</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Pantalla completa</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Are you sure? This will remove every song from the playlist!</source>
        <translation>¿Está seguro? ¡Se quitarán todas las canciones de la lista de reproducción!</translation>
    </message>
    <message>
        <source>Tracktide %1, a small playlist player for the Linux desktop.

Written by the Tracktide developers, with Qt and GStreamer.

%2</source>
        <translation>Tracktide %1, un pequeño reproductor de listas para el escritorio Linux.

Escrito por los desarrolladores de Tracktide, con Qt y GStreamer.

%2</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation (de, fr, es): the help page tracktide-help.CODE.html shows</extracomment>
        <translation>es</translation>
    </message>
    <message>
        <source>How to use Tracktide</source>
        <translation>Cómo usar Tracktide</translation>
    </message>
</context>
<context>
    <name>LoadResult</name>
    <message>
        <source>entry %1 (%2) holds a line break, which a playlist file cannot keep</source>
        <translation>la entrada %1 (%2) contiene un salto de línea, que un archivo de lista de reproducción no puede guardar</translation>
    </message>
    <message>
        <source>The playlist cannot be read: %1.</source>
        <translation>No se puede leer la lista de reproducción: %1.</translation>
    </message>
    <message>
        <source>Line %1 holds no folder; the entries before it were loaded.</source>
        <translation>La línea %1 no contiene ninguna carpeta; se cargaron las entradas anteriores.</translation>
    </message>
    <message>
        <source>Line %1 is longer than any path can be; the entries before it were loaded.</source>
        <translation>La línea %1 es más larga que cualquier ruta posible; se cargaron las entradas anteriores.</translation>
    </message>
    <message>
        <source>The playlist is full at line %1; the entries before it were loaded.</source>
        <translation>La lista de reproducción está llena en la línea %1; se cargaron las entradas anteriores.</translation>
    </message>
</context>
<context>
    <name>MediaGatherer</name>
    <message>
        <source>it lies more than %1 folders deep, too deep to follow, and was left out</source>
        <translation>está a más de %1 carpetas de profundidad, demasiado hondo para seguirlo, y se omitió</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is not a media file, a folder or a playlist</source>
        <translation>no es un archivo multimedia, una carpeta ni una lista de reproducción</translation>
    </message>
    <message>
        <source>the playlist names no file</source>
        <translation>la lista de reproducción no nombra ningún archivo</translation>
    </message>
    <message>
        <source>it is not a local file</source>
        <translation>no es un archivo local</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Controls</source>
        <translation>&amp;Reproducción</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>&amp;Lista de reproducción</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Ordenar</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Volume</source>
        <translation>&amp;Volumen</translation>
    </message>
    <message>
        <source>&amp;Speed</source>
        <translation>Ve&amp;locidad</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Video</source>
        <translation>&amp;Vídeo</translation>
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
        <translation>Se agotó el tiempo al abrir el medio</translation>
    </message>
    <message>
        <source>GStreamer is not available</source>
        <translation>GStreamer no está disponible</translation>
    </message>
    <message>
        <source>No file given</source>
        <translation>No se indicó ningún archivo</translation>
    </message>
    <message>
        <source>The path holds a NUL byte and names no file</source>
        <translation>La ruta contiene un byte NUL y no nombra ningún archivo</translation>
    </message>
    <message>
        <source>Not a file path</source>
        <translation>No es una ruta de archivo</translation>
    </message>
    <message>
        <source>Opening the media did not finish in time</source>
        <translation>La apertura del medio no terminó a tiempo</translation>
    </message>
    <message>
        <source>Moving within the media did not finish in time</source>
        <translation>El desplazamiento dentro del medio no terminó a tiempo</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>La reproducción falló</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
</context>
<context>
    <name>TrackMenus</name>
    <message>
        <source>Track %1</source>
        <translation>Pista %1</translation>
    </message>
    <message>
        <source>Open Subtitles</source>
        <translation>Abrir subtítulos</translation>
    </message>
    <message>
        <source>Subtitles (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;All Files (*)</source>
        <translation>Subtítulos (*.srt *.ass *.ssa *.vtt *.sub *.SRT *.ASS *.SSA *.VTT *.SUB);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>&amp;Off</source>
        <translation>&amp;Desactivados</translation>
    </message>
    <message>
        <source>%1 (unreadable)</source>
        <translation>%1 (ilegible)</translation>
    </message>
    <message>
        <source>Open &amp;Subtitles...</source>
        <translation>Abrir &amp;subtítulos...</translation>
    </message>
    <message>
        <source>&amp;No Audio Tracks</source>
        <translation>&amp;Sin pistas de audio</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Subtítulos</translation>
    </message>
    <message>
        <source>&amp;Audio Track</source>
        <translation>Pista de &amp;audio</translation>
    </message>
</context>
<context>
    <name>tracktide::AddFilesWindow</name>
    <message>
        <source>Every media file</source>
        <translation>Todos los archivos multimedia</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Estos archivos no pueden guardarse en una lista de reproducción, porque su nombre contiene un salto de línea:</translation>
    </message>
</context>
<context>
    <name>tracktide::CommandRunner</name>
    <message>
        <source>No duplicate entries found.</source>
        <translation>No se encontraron entradas duplicadas.</translation>
    </message>
    <message>
        <source>No missing files found.</source>
        <translation>No se encontraron archivos que falten.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entry.</source>
        <translation>Se quitó %1 entrada duplicada.</translation>
    </message>
    <message>
        <source>Removed %1 duplicate entries.</source>
        <translation>Se quitaron %1 entradas duplicadas.</translation>
    </message>
    <message>
        <source>Removed %1 entry whose file is missing.</source>
        <translation>Se quitó %1 entrada cuyo archivo falta.</translation>
    </message>
    <message>
        <source>Removed %1 entries whose files are missing.</source>
        <translation>Se quitaron %1 entradas cuyos archivos faltan.</translation>
    </message>
</context>
<context>
    <name>tracktide::FileWindow</name>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Cargar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>tracktide::JumpWindow</name>
    <message>
        <source>Jump to Entry</source>
        <translation>Ir a la entrada</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Palabras que buscar</translation>
    </message>
    <message>
        <source>Matching entries</source>
        <translation>Entradas que coinciden</translation>
    </message>
</context>
<context>
    <name>tracktide::LoadWindow</name>
    <message>
        <source>Load Playlist</source>
        <translation>Cargar lista de reproducción</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>No se pudo cargar la lista de reproducción %1.</translation>
    </message>
</context>
<context>
    <name>tracktide::MainWindow</name>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Select Start</source>
        <translation>Inicio de selección</translation>
    </message>
    <message>
        <source>Select End</source>
        <translation>Fin de selección</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>A&amp;cerca de</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Bucle</translation>
    </message>
    <message>
        <source>AutoPlay</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Mostrar lista</translation>
    </message>
    <message>
        <source>Click to play</source>
        <translation>Clic reproduce</translation>
    </message>
</context>
<context>
    <name>tracktide::MediaOpener</name>
    <message>
        <source>Could not open the playlist %1.</source>
        <translation>No se pudo abrir la lista de reproducción %1.</translation>
    </message>
    <message>
        <source>Could not load the playlist %1.</source>
        <translation>No se pudo cargar la lista de reproducción %1.</translation>
    </message>
    <message>
        <source>The playlist is full: %1 of the files were not added.</source>
        <translation>La lista de reproducción está llena: %1 de los archivos no se añadieron.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are not local files and were left out.</source>
        <translation>%1 entradas de las listas de reproducción dadas no son archivos locales y se omitieron.</translation>
    </message>
    <message>
        <source>%1 entries of the playlists given are more than a playlist can hold and were left out.</source>
        <translation>%1 entradas de las listas de reproducción dadas superan lo que cabe en una lista y se omitieron.</translation>
    </message>
    <message>
        <source>These files cannot be kept in a playlist, as their names hold a line break:</source>
        <translation>Estos archivos no pueden guardarse en una lista de reproducción, porque su nombre contiene un salto de línea:</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPanel</name>
    <message>
        <source>Playlist:</source>
        <translation>Lista:</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Lista de reproducción</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Playlist tools</source>
        <translation>Herramientas de lista</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Cargar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir</translation>
    </message>
</context>
<context>
    <name>tracktide::PlaylistPresentation</name>
    <message>
        <source>Title: %1</source>
        <translation>Título: %1</translation>
    </message>
    <message>
        <source>Artist: %1</source>
        <translation>Artista: %1</translation>
    </message>
    <message>
        <source>Album: %1</source>
        <translation>Álbum: %1</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Duración: %1</translation>
    </message>
    <message>
        <source>Could not be played: %1</source>
        <translation>No se pudo reproducir: %1</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>motivo desconocido</translation>
    </message>
</context>
<context>
    <name>tracktide::SaveWindow</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Could not save the playlist %1.</source>
        <translation>No se pudo guardar la lista de reproducción %1.</translation>
    </message>
</context>
<context>
    <name>tracktide::WelcomeWindow</name>
    <message>
        <source>Welcome to Tracktide</source>
        <translation>Bienvenido a Tracktide</translation>
    </message>
    <message>
        <source>Welcome! This is the first time Tracktide has been run on this computer. We hope you enjoy it.</source>
        <translation>¡Bienvenido! Es la primera vez que se ejecuta Tracktide en este equipo. Esperamos que lo disfrute.</translation>
    </message>
    <message>
        <source>Click &quot;Help&quot; to find out how to use Tracktide, or &quot;Continue&quot; when you are ready.</source>
        <translation>Pulse «Ayuda» para saber cómo usar Tracktide, o «Continuar» cuando esté listo.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
</TS>
