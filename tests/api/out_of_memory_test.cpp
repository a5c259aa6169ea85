// A host session that calls every export, run once with each of its allocations failing in turn
// (see allocation_sweep.h): the host must never be ended, nothing may leak, and a host that calls
// again what failed must get the answers of a session without failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "allocation_sweep.h"
#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// Names and values longer than a string's inline buffer, so that every copy of one allocates.
void AddThemeWithModule(SkinsTree& skins, const std::string& folder, const std::string& name) {
    // The third argument becomes the theme's common skin file, which the queries below reach with
    // a last argument of 1; main/skin.ini is reached with 0. Both have a [Button] section but with
    // different keys, so an answer shows which file it came from.
    skins.AddTheme(folder, name,
                   "[Button]\r\nCaption=Caption of the " + name +
                       " theme\r\nColor=rgb(10, 20, 30)\r\n"
                       "[Dialog]\r\nTitle=Dialog title of " +
                       name + "\r\nWidth=640\r\n");
    skins.Write(folder + "/main/skin.ini",
                "[Button]\r\nImage=images\\button-" + folder +
                    ".png\r\nTextColor=#FF8000\r\n"
                    "Left=5\r\nTop=6\r\nWidth=80\r\nHeight=24\r\n[Section without entries]\r\n");
    // The image named in skin.ini has to exist, or GetSkinsFile would give the default even in a
    // session without failure.
    skins.Write(folder + "/main/images/button-" + folder + ".png", "image");
}

// The parameter widens the integer results to long long, the type %lld needs.
Answer Number(long long value) {
    return Answer::Of("%lld", value);
}

// One host session as a fixed sequence of steps. Most go through the host with a label, the answer
// the call falls back to and a closure that makes the call and turns its result into an Answer.
// The steps build on one another: the selected theme decides which skin files the modules read,
// and the library is in use from Load to Unload.
class Session {
public:
    explicit Session(SweepHost& host) : host_(host) {}

    void Run() {
        // Without a loaded library api_ has nothing in it, and the later steps would dereference
        // it.
        if (!host_.Load(api_, libraryPath_)) return;
        host_.Call("GetThemeName with nothing stored", "\"\"",
                   [&] { return Answer::Text(api_->GetThemeName()); });
        // The theme is chosen before the modules are registered, so that they start with its
        // files; after the switch to the second theme, InitializeSkins reads the files anew.
        SelectTheme(VK("Ocean Blue Theme"));
        RegisterModules();
        QueryModule(VK("main"), " of main");
        QueryModule(VK("second module without a file"), " of a module without a file");
        QueryColours();
        QueryCatalogue(0);
        SelectTheme(VK("Forest Green Theme"));
        host_.Call("InitializeSkins of main", "0",
                   [&] { return Number(api_->InitializeSkins(VK("main"))); });
        host_.Call("InitializeSkins of a module without a file", "0", [&] {
            return Number(api_->InitializeSkins(VK("second module without a file")));
        });
        QueryModule(VK("main"), " of main after the reload");
        QueryCatalogue(1);
        host_.Call("UnitializeLibrary of main", "0",
                   [&] { return Number(api_->UnitializeLibrary(VK("main"))); });
        // main has just been removed, so kDefault itself must come back; Answer::Text is given the
        // same pointer to recognise it by.
        host_.Call("GetSkinsOption of an unregistered module", "the caller's default", [&] {
            return Answer::Text(
                api_->GetSkinsOption(VK("main"), VK("Button"), VK("Caption"), kDefault, 1),
                kDefault);
        });
        host_.Call("InitializeLibrary of main again", "0",
                   [&] { return Number(api_->InitializeLibrary(VK("main"))); });
        QueryModule(VK("main"), " of main registered again");
        host_.Call("UnitializeLibrary of main", "0",
                   [&] { return Number(api_->UnitializeLibrary(VK("main"))); });
        host_.Call("UnitializeLibrary of the module without a file", "0", [&] {
            return Number(api_->UnitializeLibrary(VK("second module without a file")));
        });
        host_.Call("GetThemeName at the end", "\"\"",
                   [&] { return Answer::Text(api_->GetThemeName()); });
        // The store's files are listed only after unloading, so that whatever the library writes
        // up to then is seen.
        host_.Unload(api_);
        host_.Observe("the files of the settings store", [] { return StoreFiles(); });
    }

private:
    // A single constant keeps one address for all calls; equal literals written in several places
    // need not share theirs, and comparing the returned pointer would then mislead.
    static constexpr const vk_char* kDefault = VK("a default longer than any inline buffer");

    // A damaged store file is set aside under another name when it is next written.
    static Answer StoreFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::getenv("ORVEXA_HOME")))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes equal contents give equal text, so files b
        // and a read as "a b ".
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& name : names) joined += name + " ";
        return Answer::Of("%s", joined.c_str());
    }

    // The second closure reads the name back, which tells a refused call from one that changed the
    // store and still reported 0.
    void SelectTheme(const vk_char* name) {
        // A store that refused the name must still hold the one before.
        host_.Call(
            "SetThemeName", "0", [&] { return Number(api_->SetThemeName(name)); },
            [&] { return Answer::Text(api_->GetThemeName()); });
        host_.Call("GetThemeName", "\"\"", [&] { return Answer::Text(api_->GetThemeName()); });
    }

    void RegisterModules() {
        host_.Call("InitializeLibrary of main", "0",
                   [&] { return Number(api_->InitializeLibrary(VK("main"))); });
        host_.Call("InitializeLibrary of main, registered", "0",
                   [&] { return Number(api_->InitializeLibrary(VK("main"))); });
        host_.Call("InitializeLibrary of a module without a file", "0", [&] {
            return Number(api_->InitializeLibrary(VK("second module without a file")));
        });
    }

    // Makes each per-module read, with the suffix in the labels telling one round from another.
    // For the module without a file, the reads with a last argument of 0 find no entry and end in
    // the caller's default.
    void QueryModule(const vk_char* name, const std::string& of) {
        const char* text = "the caller's default";
        host_.Call(("GetSkinsOption" + of).c_str(), text, [&] {
            return Answer::Text(
                api_->GetSkinsOption(name, VK("BUTTON"), VK("Caption"), kDefault, 1), kDefault);
        });
        host_.Call(("GetSkinsOption of a missing key" + of).c_str(), text, [&] {
            return Answer::Text(
                api_->GetSkinsOption(name, VK("Button"), VK("Missing"), kDefault, 1), kDefault);
        });
        host_.Call(("GetSkinsOption of a key alone" + of).c_str(), text, [&] {
            return Answer::Text(api_->GetSkinsOption(name, VK(""), VK("Title"), kDefault, 1),
                                kDefault);
        });
        host_.Call(("GetAllKeyArrBySection" + of).c_str(), text, [&] {
            return Answer::Text(api_->GetAllKeyArrBySection(name, VK("Button"), VK(";"), kDefault),
                                kDefault);
        });
        host_.Call(("GetSkinsFile" + of).c_str(), text, [&] {
            return Answer::Text(api_->GetSkinsFile(name, VK("Button"), VK("Image"), kDefault, 0),
                                kDefault);
        });
        // From the file's #FF8000 the answer is 33023, that is 0x0080FF with red in the low byte,
        // so the default 7 cannot be mistaken for it.
        host_.Call(("GetSkinsColor" + of).c_str(), "7", [&] {
            return Number(api_->GetSkinsColor(name, VK("Button"), VK("TextColor"), 7, 0));
        });
        host_.Call(("GetSkinsColor from the common file" + of).c_str(), "7", [&] {
            return Number(api_->GetSkinsColor(name, VK("Button"), VK("Color"), 7, 1));
        });
        host_.Call(("GetSkinsToInt" + of).c_str(), "-1", [&] {
            return Number(api_->GetSkinsToInt(name, VK("Dialog"), VK("Width"), -1, 1));
        });
        host_.Call(("GetControlPos" + of).c_str(), "-9 -9 -9 -9", [&] {
            // The files hold no -9, so a call that gave up halfway would show as a mix such as 5 6
            // -9 -9 and not as four untouched values.
            int left = -9, top = -9, width = -9, height = -9;
            api_->GetControlPos(name, VK("Button"), &left, &top, &width, &height, 0);
            return Answer::Of("%d %d %d %d", left, top, width, height);
        });
    }

    // These calls name no module. The tails after the colours make the text too long for an inline
    // buffer, so a string copy of it allocates; BlendColorTrans takes numbers alone.
    void QueryColours() {
        host_.Call("CStringToColor", "0", [&] {
            return Number(
                api_->CStringToColor(VK("rgb(1, 2, 3) and a tail longer than an inline buffer")));
        });
        host_.Call("CStringHexToDec", "0", [&] {
            return Number(
                api_->CStringHexToDec(VK("#12AB34 and a tail longer than an inline buffer")));
        });
        host_.Call("CStringRGBToDec", "0", [&] {
            return Number(
                api_->CStringRGBToDec(VK("4,5,6 and a tail longer than an inline buffer")));
        });
        host_.Call("BlendColorTrans", "0",
                   [&] { return Number(api_->BlendColorTrans(0x102030, 0x405060, 128)); });
    }

    void QueryCatalogue(int forceReload) {
        // The export returns nothing, so "done" stands for either outcome, and the queries after
        // it show what the list holds.
        host_.Call("LoadAllThemeAndPath", "done", [&] {
            api_->LoadAllThemeAndPath(forceReload);
            return Answer::Of("done");
        });
        host_.Call("GetAllThemesCount", "0",
                   [&] { return Number(static_cast<long long>(api_->GetAllThemesCount())); });
        // The test adds three themes, so index 3 asks past the last one.
        for (int index = 0; index < 4; ++index) {
            host_.Call("GetThemeNameByIndex", "\"\"",
                       [&] { return Answer::Text(api_->GetThemeNameByIndex(index)); });
            host_.Call("GetThemePathByIndex", "\"\"",
                       [&] { return Answer::Text(api_->GetThemePathByIndex(index)); });
        }
        host_.Call("GetAllThemesName", "\"\"",
                   [&] { return Answer::Text(api_->GetAllThemesName(VK(", "))); });
        host_.Call("GetThemePath", "\"\"",
                   [&] { return Answer::Text(api_->GetThemePath(VK("Forest Green Theme"))); });
        host_.Call("GetThemePath of an unknown name", "\"\"",
                   [&] { return Answer::Text(api_->GetThemePath(VK("Unknown"))); });
        host_.Call("ThemeExists", "0",
                   [&] { return Number(api_->ThemeExists(VK("Forest Green Theme"))); });
        host_.Call("ThemeExists in another case", "0",
                   [&] { return Number(api_->ThemeExists(VK("forest green theme"))); });
    }

    SweepHost& host_;
    // Made before the library loads, so that the host's own allocations stay out of the count.
    const std::string libraryPath_ = VENEERKIT_LIBRARY_PATH;
    // Filled by Load and given up to Unload, so the library's whole life lies inside Run.
    std::optional<VeneerkitApi> api_;
};

TEST(OutOfMemoryTest, EveryAllocationOfAHostSessionMayFail) {
    SkinsTree skins;
    AddThemeWithModule(skins, "ocean", "Ocean Blue Theme");
    AddThemeWithModule(skins, "forest", "Forest Green Theme");
    skins.AddTheme("aqua", "Aqua");
    // This folder has a module's skin file but is not added as a theme, so the catalogue has to
    // pass over it.
    skins.Write("no-theme/main/skin.ini", "[Button]\r\nCaption=not listed\r\n");

    // The tree is written once, outside the sweep, while each run gets a new Session.
    ExpectEveryAllocationFailureSurvived([](SweepHost& host) { Session(host).Run(); });
}

}  // namespace
}  // namespace veneerkit::test
