// The host entries the plug-ins may bind, as the host's interface lists
// them: name, which deliverable binds it, the kinds of its arguments in
// order, the kind of its result, and what its binder does when the host has
// no such entry. Written out here, not taken from the plug-ins' own table,
// so that a wrong line there is caught by comparing the two.
//
// Kinds: "32-bit" a 32-bit integer; "double"; "boolean" a one-byte Boolean;
// "string" a HostString; "object" a HostObject; "text" a NUL-terminated
// name; "address" any other address (records, bytes, device contexts,
// QuickTime movies and controllers, handlers); "none" no result.
// Missing: "skipped" (no call), "0.0", "0", "false", "nil" (string or
// object), "null" (other addresses), "the argument with one more reference".
#ifndef KIVO_TESTS_HOST_ENTRY_TABLE_H
#define KIVO_TESTS_HOST_ENTRY_TABLE_H

namespace kivotest {

struct HostEntryRow {
    const char* name;
    const char* boundBy;    // "both", "Movora" or "Tabrin"
    const char* arguments;  // kinds, ", "-separated; "" for none
    const char* result;
    const char* missing;
};

inline constexpr HostEntryRow kHostEntryTable[] = {
    {"RegisterPluginVersion", "both", "32-bit", "none", "skipped"},
    {"KIVOGetKXVersion", "both", "", "double", "0.0"},
    {"PluginRegisterClass", "Movora", "address", "none", "skipped"},
    {"PluginRegisterClassExtension", "Movora", "address", "none", "skipped"},
    {"PluginRegisterMethod", "Movora", "address", "none", "skipped"},
    {"PluginRegisterControl", "Tabrin", "address", "none", "skipped"},
    {"PluginNewInstance", "Movora", "text", "object", "nil"},
    {"GetEventInstance", "Movora", "object, 32-bit", "address", "null"},
    {"KIVOBuildString", "both", "address, 32-bit", "string", "nil"},
    {"KIVOConvertString", "Movora", "string, 32-bit", "string", "nil"},
    {"KIVOSetStringEncoding", "Movora", "string, 32-bit", "none", "skipped"},
    {"KIVOGetFontEncoding", "Movora", "text", "32-bit", "0"},
    {"KIVOLockString", "Tabrin", "string", "none", "skipped"},
    {"KIVOUnlockString", "both", "string", "none", "skipped"},
    {"KIVOLockObject", "both", "object", "none", "skipped"},
    {"KIVOUnlockObject", "both", "object", "none", "skipped"},
    {"KIVOStripAmpersands", "Tabrin", "address", "none", "skipped"},
    {"PluginInterpretConstantValue", "Tabrin", "string", "string", "the argument with one more reference"},
    {"PluginDefaultControlCaption", "Tabrin", "", "string", "nil"},
    {"KIVOinRuntime", "Tabrin", "", "boolean", "false"},
    {"KIVOenterMovies", "Movora", "", "32-bit", "0"},
    {"KIVOpathFromFolderItem", "Movora", "object", "string", "nil"},
    {"getMovieMovie", "Movora", "object", "address", "null"},
    {"KIVOSetMovieMovie", "Movora", "object, address", "none", "skipped"},
    {"getMoviePlayerController", "Movora", "object", "address", "null"},
    {"memoryBlockGetPtr", "Movora", "object", "address", "null"},
    {"PtrToMemoryBlock", "Movora", "address", "object", "nil"},
    {"lockPictureDescription", "Tabrin", "object, address", "none", "skipped"},
    {"unlockPictureDescription", "Tabrin", "object", "none", "skipped"},
    {"drawPicturePrimitive", "both", "address, object, address, 32-bit", "none", "skipped"},
    {"GetControlBounds", "Tabrin", "object, address", "none", "skipped"},
    {"KIVOGetControlGraphics", "Tabrin", "object", "object", "nil"},
    {"KIVOGraphicsDC", "Tabrin", "object", "address", "null"},
    {"KIVOInvalidateControl", "Tabrin", "object", "none", "skipped"},
    {"KIVOSetSpecialBackground", "Tabrin", "object, address", "none", "skipped"},
    {"KIVOSetGraphicsStyle", "Tabrin", "object, address", "none", "skipped"},
    {"RuntimeGraphicsStringWidth", "Tabrin", "object, string", "32-bit", "0"},
    {"RuntimeGraphicsDrawString", "Tabrin", "object, string, 32-bit, 32-bit, 32-bit", "none", "skipped"},
};

}  // namespace kivotest

#endif
