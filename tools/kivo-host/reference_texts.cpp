// The reference's own words: what each registered thing does, what each
// plug-in offers and needs, and an example for each family. Keyed by owner and
// name (reference_catalogue.h); types, declarations and defaults are never
// written here, they come from the plug-ins.
#include "reference_catalogue.h"

namespace kivohost {

namespace {

// Lines that two owners share.
const char kNeverOnWindows[] = "Kept for programs written for other platforms; answers nil on Windows.";
const char kFilterPlayer[] = "The movie player whose controller carries this filter; nil while not attached.";
const char kFilterAttach[] =
    "Puts the filter on mplayer's controller, after taking it off any player it was on: 0 on success, -1 without a "
    "player or controller, otherwise QuickTime's result code. A controller carries one filter; attaching another "
    "replaces it.";
const char kFilterClose[] =
    "Takes the filter off the controller and lets the player go; also done when the instance goes away.";
const char kItemEnabled[] = "Whether the user can choose the item.";
const char kItemHandle[] = "The item's handle; 0 on Windows.";

const std::vector<Description> kDescriptions = {
    // ---- Movora: module methods
    {"", "LastQuickTimeErrorZVK",
     "QuickTime's last movie error: 0 after a call that succeeded, otherwise a QuickTime result code."},
    {"", "QuickTimeGetUsersConnectionSpeedZVK",
     "The user's connection speed from QuickTime's preferences; 2800 (QuickTime's figure for a 28.8K modem) when none "
     "can be read."},
    {"", "QuickTimeSetUsersConnectionSpeedZVK",
     "Stores newspeed as the user's connection speed in QuickTime's preferences; true when it was stored."},
    {"", "QuickTimePollZVK",
     "Gives every active movie its share of QuickTime's processing time now; call it regularly while movies load or "
     "play."},
    {"", "OpenMovieFromMemoryBlockZVK",
     "Opens the movie whose file's bytes lie in mem, size bytes from offset, tagged with a file name and a MIME type "
     "(either may be empty). QuickTime reads the bytes where they are: keep mem as long as the movie. Nil on failure."},
    {"", "OpenMovieFromStringZVK",
     "Opens the movie whose file's bytes are the string data, tagged with a file name and a MIME type (either may be "
     "empty). QuickTime reads the bytes where they are: keep data as long as the movie. Nil on failure."},
    {"", "OpenMovieHandleZVK",
     "Wraps a QuickTime movie reference that the program already holds, as an integer, in a new Movie; the reference "
     "is trusted, not checked."},
    {"", "OpenEditableMovieHandleZVK",
     "Wraps a QuickTime movie reference that the program already holds, as an integer, in a new EditableMovie; the "
     "reference is trusted, not checked."},
    {"", "GestaltZVK",
     "Asks QuickTime's Gestalt about the four-character selector code (\"qtim\": QuickTime's version); the answer goes "
     "into result; true when Gestalt answered."},
    {"", "OpenMovieURLZVK",
     "Opens the movie at url with QuickTime's new-movie flags (newMovieActive always added); nil on failure."},
    {"", "QTRegisterAccessKeyZVK",
     "Registers accessKey, of type accessKeyType, with QuickTime for protected media; QuickTime's result code (0 for "
     "success)."},
    {"", "QTUnregisterAccessKeyZVK",
     "Withdraws an access key registered before; QuickTime's result code (0 for success)."},
    {"", "OpenURLMovieZVK",
     "Opens the movie at url, active, through QuickTime 7's property-based movie creation; nil before QuickTime 7.0 or "
     "on failure."},

    // ---- Movora: class extensions
    {"movie", "", "Methods added to the host's Movie class."},
    {"movie", "MovieVisualHueZVK",
     "The movie's hue adjustment; reads 0.0 on Windows, where assigning it does nothing."},
    {"movie", "MovieVisualSaturationZVK",
     "The movie's saturation adjustment; reads 0.0 on Windows, where assigning it does nothing."},
    {"movie", "MovieVisualBrightnessZVK",
     "The movie's brightness adjustment; reads 0.0 on Windows, where assigning it does nothing."},
    {"movie", "MovieVisualContrastZVK",
     "The movie's contrast adjustment; reads 0.0 on Windows, where assigning it does nothing."},
    {"movie", "MoviePollZVK",
     "Gives this movie alone its share of QuickTime's processing time now, for a movie that loads or plays without a "
     "player."},

    {"Movieplayer", "",
     "Methods added to the host's MoviePlayer class. Each drives the QuickTime movie controller behind the player and "
     "does nothing, or answers its neutral value, when the player has none."},
    {"Movieplayer", "StepZVK", "Steps value frames: forward when positive, backward when negative."},
    {"Movieplayer", "SelectAllZVK", "Selects the whole movie."},
    {"Movieplayer", "SelectNoneZVK", "Empties the selection; its start stays where it is."},
    {"Movieplayer", "RedrawZVK", "Kept for programs written for other platforms; does nothing on Windows."},
    {"Movieplayer", "ControlbarHeightZVK", "The height of the player's control bar, in pixels."},
    {"Movieplayer", "PasteZVK",
     "Pastes the contents of source into the movie at its selection; QuickTime's result code, -1 when source or the "
     "player's controller is missing."},
    {"Movieplayer", "MovieChangedZVK",
     "Tells the controller that a movie changed behind its back (themovie, or without an argument the player's own); "
     "QuickTime's result code, -1 without a controller."},
    {"Movieplayer", "CutZVK", kNeverOnWindows},
    {"Movieplayer", "CopyZVK", kNeverOnWindows},
    {"Movieplayer", "ClearZVK",
     "Removes the selection from an editable movie; QuickTime's result code, -1 without a controller."},
    {"Movieplayer", "UndoZVK", "Undoes the controller's last edit; QuickTime's result code, -1 without a controller."},
    {"Movieplayer", "EditableZVK",
     "Whether the user can edit the movie through the controller (cut, copy, paste, clear)."},
    {"Movieplayer", "VolumeZVK",
     "The movie's volume on QuickTime's scale: 256 full, 0 silent, negative muted at that level."},
    {"Movieplayer", "ShowStatusMessage",
     "Shows message in the controller's status line; QuickTime's result code, -1 without a controller."},
    {"Movieplayer", "PlaySelectionZVK", "Whether the controller plays only the selection."},
    {"Movieplayer", "PlayEveryFrameZVK",
     "Whether the controller plays every frame, even when it falls behind, instead of skipping."},
    {"Movieplayer", "KeysEnabledZVK", "Whether the controller answers the keyboard."},

    {"folderitem", "", "Methods added to the host's FolderItem class: the file as QuickTime sees it."},
    {"folderitem", "IsMovieFileZVK",
     "True for a QuickTime movie file, or a file that a movie importer can open (graphics importers do not count)."},
    {"folderitem", "IsPictureFileZVK", "True when a QuickTime graphics importer can read the file."},
    {"folderitem", "MakeThumbnailPictureZVK", kNeverOnWindows},
    {"folderitem", "OpenAsMovieZVK", "Opens the file's movie to play it (read only); nil when it cannot."},
    {"folderitem", "OpenAsEditableMovieZVK",
     "Opens the file's movie to edit it (read and write); the answer is an EditableMovie; nil when it cannot."},
    {"folderitem", "OpenAsMovieWithFlagsZVK",
     "OpenAsMovieZVK with QuickTime's new-movie flags added (the low 16 bits count; newMovieActive and "
     "newMovieDontAskUnresolvedDataRefs always stand)."},
    {"folderitem", "OpenAsEditableMovieWithFlagsZVK",
     "OpenAsEditableMovieZVK with QuickTime's new-movie flags added, as OpenAsMovieWithFlagsZVK adds them."},
    {"folderitem", "OpenAsMovieWithPropertiesZVK",
     "Opens the file through QuickTime 7's property-based movie creation: whether rate changes keep the audio's pitch, "
     "whether loading may finish asynchronously, and an audio render quality (negative: QuickTime's own). Hosts before "
     "6.0 offer it without defaults: pass all three. Nil before QuickTime 7.0."},

    {"picture", "", "A method added to the host's Picture class."},
    {"picture", "MakeThumbnailPictureZVK", kNeverOnWindows},

    // ---- Movora: classes
    {"QTPictureMovieTrackZVK", "",
     "Makes a new video track of a movie from pictures: CreateTrack, one AddPicture for each frame, CloseTrack. Each "
     "picture is compressed by a QuickTime compressor into one sample."},
    {"QTPictureMovieTrackZVK", "Movie", "The movie that CreateTrack added the track to."},
    {"QTPictureMovieTrackZVK", "TrackHandle", "QuickTime's reference to the track being made, as an integer."},
    {"QTPictureMovieTrackZVK", "MediaHandle", "QuickTime's reference to the track's media, as an integer."},
    {"QTPictureMovieTrackZVK", "Lasterror",
     "The outcome of the last operation: 0 for success, -1 when the class's own checks stopped it, otherwise "
     "QuickTime's result code."},
    {"QTPictureMovieTrackZVK", "Width", "The frame width CreateTrack was given, in pixels."},
    {"QTPictureMovieTrackZVK", "Height", "The frame height CreateTrack was given, in pixels."},
    {"QTPictureMovieTrackZVK", "FrameDuration", "How long each picture shows, in seconds."},
    {"QTPictureMovieTrackZVK", "Quality",
     "The compression quality on QuickTime's scale: 512 normal, 768 high, 1024 lossless."},
    {"QTPictureMovieTrackZVK", "Depth", "The pixel depth pictures are compressed at; read by CreateTrack."},
    {"QTPictureMovieTrackZVK", "TimeScale", "The time units per second of the track's media."},
    {"QTPictureMovieTrackZVK", "CompressionCodec",
     "The compressor's four-character type: \"rle \" Animation, \"jpeg\" Photo JPEG, \"raw \" none."},
    {"QTPictureMovieTrackZVK", "CreateTrack",
     "Adds an empty video track of width by height, and its media, to TargetMovie; true when it is ready for pictures, "
     "otherwise Lasterror says why. A track still in progress is abandoned."},
    {"QTPictureMovieTrackZVK", "CloseTrack",
     "Ends the media's edits and puts the whole media into the track; the outcome is in Lasterror."},
    {"QTPictureMovieTrackZVK", "AddPicture",
     "Draws p scaled to the frame, compresses it and appends it to the media as one sample of FrameDuration seconds; "
     "the outcome is in Lasterror."},
    {"QTPictureMovieTrackZVK", "Close",
     "Lets go of the movie, the buffers and the offscreen worlds; also done when the instance goes away."},
    {"QTPictureMovieTrackZVK", "RequestSettingsDialog",
     "Shows QuickTime's standard image-compression dialog, starting from CompressionCodec, Depth and Quality; true "
     "when the user confirmed it, and those three then hold the choice. pic is not used."},

    {"QTStatusFilterZVK", "",
     "Reports the status strings a movie player's controller is asked to show (loading and streaming status) as its "
     "Action event."},
    {"QTStatusFilterZVK", "Player", kFilterPlayer},
    {"QTStatusFilterZVK", "Attach", kFilterAttach},
    {"QTStatusFilterZVK", "Close", kFilterClose},
    {"QTStatusFilterZVK", "Action",
     "Raised for each status string, with QuickTime's flags saying what kind of status it is; message is nil for an "
     "empty string. Answer true when the program has shown it, false to let the controller go on."},

    {"MoviePlayerActionFilterZVK", "",
     "Reports every action of a movie player's controller as its Action event, whose answer decides whether the "
     "controller goes on with it."},
    {"MoviePlayerActionFilterZVK", "Player", kFilterPlayer},
    {"MoviePlayerActionFilterZVK", "Attach", kFilterAttach},
    {"MoviePlayerActionFilterZVK", "Close", kFilterClose},
    {"MoviePlayerActionFilterZVK", "Action",
     "Raised for every controller action, with QuickTime's action number (6 a key, 8 play, 18 step...) and its "
     "parameter as a MemoryBlock at QuickTime's parameter address (nil when there is none). Answer true when the "
     "program has handled the action, false to let the controller carry on."},

    {"QTComponentInformationZVK", "",
     "A cursor over the components registered with QuickTime's Component Manager: steps through them, all of them or "
     "those of one type, and reads each one's description; or counts them."},
    {"QTComponentInformationZVK", "Name", "The current component's name; nil when there is no current component."},
    {"QTComponentInformationZVK", "Info", "The current component's information text."},
    {"QTComponentInformationZVK", "Type",
     "The current component's type, four characters (\"imco\": image compressors)."},
    {"QTComponentInformationZVK", "ID",
     "The current component's identifier, 0 before the first step and after the last; assign 0 to start over, or an "
     "identifier to go on after that component."},
    {"QTComponentInformationZVK", "SubType", "The current component's subtype, four characters."},
    {"QTComponentInformationZVK", "Manufacturer", "The current component's manufacturer code, four characters."},
    {"QTComponentInformationZVK", "GetComponentVersion",
     "The version the current component reports (major version in the high 16 bits); 0 when it cannot be asked."},
    {"QTComponentInformationZVK", "NextComponent",
     "Steps to the next registered component and fills the properties; false after the last one, and the next step "
     "starts over."},
    {"QTComponentInformationZVK", "NextComponentOfType",
     "Steps to the next component whose type is type and fills the properties; false after the last one."},
    {"QTComponentInformationZVK", "CountComponents", "How many components are registered."},
    {"QTComponentInformationZVK", "CountComponentsOfType",
     "How many components of the four-character type are registered."},
    {"QTComponentInformationZVK", "Close",
     "Lets go of the strings the instance holds; also done when the instance goes away."},

    // ---- Tabrin: controls
    {"StandardToolbarItem", "",
     "A toolbar item of one of the standard kinds: a separator, a space, a flexible space, or another standard item "
     "named by IdentifierOther."},
    {"StandardToolbarItem", "Enabled", kItemEnabled},
    {"StandardToolbarItem", "Type", "The item's kind; the development environment draws each kind's own picture."},
    {"StandardToolbarItem", "IdentifierOther", "The identifier of the standard item, when Type is Other."},
    {"StandardToolbarItem", "Handle", kItemHandle},

    {"ToolbarItem", "",
     "A toolbar item with a caption, help tags and an image, which the program answers through its Action event."},
    {"ToolbarItem", "Enabled", kItemEnabled},
    {"ToolbarItem", "Caption",
     "The text under the item: a leading # names a constant, and & marks are not shown. A new item has the host's "
     "default caption."},
    {"ToolbarItem", "HelpTag", "The short help shown when the pointer rests on the item."},
    {"ToolbarItem", "HelpTagLong", "The longer help."},
    {"ToolbarItem", "Image",
     "The picture on the item; the development environment shows a question mark while there is none."},
    {"ToolbarItem", "Handle", kItemHandle},
    {"ToolbarItem", "SetImageFromIcon",
     "Kept for programs written for other platforms; leaves the item unchanged on Windows."},
    {"ToolbarItem", "Action",
     "The item's event, for the program to answer when the user chooses the item; the host raises it."},
};

const std::vector<PluginSummary> kPlugins = {
    {"Movora",
     "QuickTime for Windows movies in host programs: movies opened from memory, strings, handles, URLs and files; "
     "QuickTime's environment; a movie player's controller; QuickTime's components; controller actions as events; "
     "video tracks made from pictures.",
     "QuickTime 7 for Windows, which the host starts with its own movie support. Hosts before 6.0 offer "
     "OpenAsMovieWithPropertiesZVK without its default values."},
    {"Tabrin", "Two controls for a window's toolbar: StandardToolbarItem and ToolbarItem.",
     "Nothing besides the host. The controls are offered by hosts 2008.01 and later, and in the development "
     "environment of hosts from 5.9; the development environment draws them."},
};

const std::vector<Family> kFamilies = {
    {"Movora",
     "Movies from memory, strings, handles, URLs and files",
     {"OpenMovieFromMemoryBlockZVK", "OpenMovieFromStringZVK", "OpenMovieHandleZVK", "OpenEditableMovieHandleZVK",
      "OpenMovieURLZVK", "OpenURLMovieZVK", "folderitem", "picture", "movie"},
     R"example(// A file the user picks.
Dim f As FolderItem = GetOpenFolderItem("video/quicktime")
If f <> Nil And f.IsMovieFileZVK Then
  MoviePlayer1.Movie = f.OpenAsMovieZVK
End If

// A movie file's bytes already in a string or a MemoryBlock: QuickTime reads
// them where they are, so they must last as long as the movie.
Dim fromString As Movie = OpenMovieFromStringZVK(clipBytes, "clip.mov", "video/quicktime")
Dim fromBlock As Movie = OpenMovieFromMemoryBlockZVK(clipBlock, 0, clipBlock.Size, "clip.mov", "")

// A URL: QuickTime 7's way first, the older one with flags after it.
Dim web As Movie = OpenURLMovieZVK("http://example.com/trailer.mov")
If web = Nil Then web = OpenMovieURLZVK("http://example.com/trailer.mov", 0)
web.MoviePollZVK  // processing time for a movie that loads without a player

// A QuickTime movie reference from elsewhere, as an integer.
Dim editable As EditableMovie = OpenEditableMovieHandleZVK(movieReference))example"},

    {"Movora",
     "QuickTime's environment",
     {"LastQuickTimeErrorZVK", "GestaltZVK", "QuickTimePollZVK", "QuickTimeGetUsersConnectionSpeedZVK",
      "QuickTimeSetUsersConnectionSpeedZVK", "QTRegisterAccessKeyZVK", "QTUnregisterAccessKeyZVK"},
     R"example(// QuickTime's version: the major version is the top byte.
Dim version As Integer
If GestaltZVK("qtim", version) Then
  VersionLabel.Text = "QuickTime " + Str(version \ &h1000000)
End If

// The connection speed QuickTime assumes for streamed movies.
If QuickTimeGetUsersConnectionSpeedZVK < 28000 Then
  Call QuickTimeSetUsersConnectionSpeedZVK(28000)
End If

// An access key for protected media, for as long as the program needs it.
If QTRegisterAccessKeyZVK("Broadcast", 0, "our key") <> 0 Then MsgBox "the key was refused"
Call QTUnregisterAccessKeyZVK("Broadcast", 0, "our key")

// In a Timer's Action event: every movie gets its processing time.
QuickTimePollZVK
If LastQuickTimeErrorZVK <> 0 Then StatusLabel.Text = "QuickTime error " + Str(LastQuickTimeErrorZVK))example"},

    {"Movora",
     "A movie player's controller",
     {"Movieplayer"},
     R"example(MoviePlayer1.EditableZVK = True
MoviePlayer1.SelectAllZVK
If MoviePlayer1.ClearZVK <> 0 Then MsgBox "nothing to clear"
Call MoviePlayer1.UndoZVK
Call MoviePlayer1.PasteZVK(otherMovie)

MoviePlayer1.StepZVK(-1)  // one frame back
MoviePlayer1.VolumeZVK = 128  // half volume
MoviePlayer1.PlaySelectionZVK = False
MoviePlayer1.PlayEveryFrameZVK = True
MoviePlayer1.KeysEnabledZVK = False
Call MoviePlayer1.ShowStatusMessage("Loading the next chapter")

// After changing the movie directly, the controller needs to know.
Call MoviePlayer1.MovieChangedZVK
Dim barHeight As Integer = MoviePlayer1.ControlbarHeightZVK)example"},

    {"Movora",
     "QuickTime's components",
     {"QTComponentInformationZVK"},
     R"example(Dim components As New QTComponentInformationZVK
Dim total As Integer = components.CountComponents
Dim compressors As Integer = components.CountComponentsOfType("imco")
While components.NextComponentOfType("imco")
  ListBox1.AddRow components.Name + " (" + components.SubType + ", " + components.Manufacturer + ")"
  ListBox1.Cell(ListBox1.LastIndex, 1) = Hex(components.GetComponentVersion)
Wend
// The walk ended with ID 0: the next step starts over.
components.Close)example"},

    {"Movora",
     "Controller actions and status strings as events",
     {"QTStatusFilterZVK", "MoviePlayerActionFilterZVK"},
     R"example(// StatusWatcher, a subclass of QTStatusFilterZVK, answers its Action event:
Function Action(message As String, flags As Integer) As Boolean
  StatusLabel.Text = message
  Return False  // the controller shows it as well
End Function

// KeyKeeper, a subclass of MoviePlayerActionFilterZVK:
Function Action(action As Integer, parameter As MemoryBlock) As Boolean
  Return action = 6  // keys (mcActionKey) are the program's, not the controller's
End Function

// In the window. A controller carries one filter: the second Attach replaces
// the first, so a program attaches one of them to each player.
Dim watcher As New StatusWatcher
If watcher.Attach(MoviePlayer1) <> 0 Then MsgBox "the player has no controller"
Dim keeper As New KeyKeeper
Call keeper.Attach(MoviePlayer2)
// ...
watcher.Close  // the controller is left without the filter
keeper.Close)example"},

    {"Movora",
     "A video track made from pictures",
     {"QTPictureMovieTrackZVK"},
     R"example(Dim target As Movie = movieFile.OpenAsEditableMovieZVK
Dim track As New QTPictureMovieTrackZVK
track.CompressionCodec = "jpeg"
track.Quality = 768
track.FrameDuration = 0.5  // two pictures a second
Call track.RequestSettingsDialog  // or let the user choose
If track.CreateTrack(target, 320, 240) Then
  For Each frame As Picture In frames
    track.AddPicture(frame)
    If track.Lasterror <> 0 Then Exit
  Next
  track.CloseTrack
End If
If track.Lasterror <> 0 Then MsgBox "the track failed: " + Str(track.Lasterror)
track.Close)example"},

    {"Tabrin",
     "Toolbar items",
     {"StandardToolbarItem", "ToolbarItem"},
     R"example(// Both are placed on a window's toolbar in the development environment.
FlexibleSpace1.Type = 3  // Flexible Space
PlayItem.Caption = "Play"
PlayItem.HelpTag = "Plays the movie"
PlayItem.HelpTagLong = "Plays the movie from where it stands"
PlayItem.Image = PlayIcon
PlayItem.Enabled = MoviePlayer1.Movie <> Nil

// PlayItem's Action event:
Sub Action()
  MoviePlayer1.Play
End Sub)example"},
};

}  // namespace

const Catalogue& ReferenceCatalogue() {
    static const Catalogue catalogue{kDescriptions, kPlugins, kFamilies};
    return catalogue;
}

}  // namespace kivohost
