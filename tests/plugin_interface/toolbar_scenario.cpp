#include "toolbar_scenario.h"

#include "host_entry_table.h"

namespace kivotest {

using simhost::Value;

std::set<std::string> EntriesBoundBy(const std::string& deliverable) {
    std::set<std::string> names;
    for (const HostEntryRow& row : kHostEntryTable) {
        if (row.boundBy == deliverable || std::string(row.boundBy) == "both") names.insert(row.name);
    }
    return names;
}

void RunToolbarScenario() {
    HostObject window = simhost::NewGraphics(100, 60);
    simhost::Pixels pixels;
    pixels.width = pixels.height = 2;
    pixels.argb = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    HostObject picture = simhost::NewPicture(pixels, 1);
    HostString caption = simhost::NewString("&Save");
    HostString tag = simhost::NewString("Saves the document");
    HostString other = simhost::NewString("com.example.other");

    HostObject standard = simhost::NewControl("StandardToolbarItem", window, {0, 0, 40, 40});
    HostObject item = simhost::NewControl("ToolbarItem", window, {0, 50, 40, 90});
    if (standard != nullptr) {
        simhost::SetProperty(standard, "Enabled", Value::Bool(false));
        simhost::SetProperty(standard, "Type", Value::Int(3));
        simhost::SetProperty(standard, "IdentifierOther", Value::Str(other));
        simhost::CallMethod(standard, "Handle");
        simhost::DrawControl(standard);
        simhost::DestroyControl(standard);
    }
    if (item != nullptr) {
        simhost::DrawControl(item);
        simhost::SetProperty(item, "Caption", Value::Str(caption));
        simhost::SetProperty(item, "HelpTag", Value::Str(tag));
        simhost::SetProperty(item, "HelpTagLong", Value::Str(tag));
        simhost::SetProperty(item, "Enabled", Value::Bool(true));
        simhost::SetProperty(item, "Image", Value::Obj(picture));
        simhost::DrawControl(item);
        simhost::CallMethod(item, "SetImageFromIcon", {Value::Str(tag), Value::Str(tag)});
        simhost::CallMethod(item, "Handle");
        simhost::DestroyControl(item);
    }
    simhost::Release(other);
    simhost::Release(tag);
    simhost::Release(caption);
    simhost::Release(picture);
    simhost::Release(window);
}

}  // namespace kivotest
