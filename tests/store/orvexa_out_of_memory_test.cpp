// The store's exports under the allocation sweep (see allocation_sweep.h): a call whose allocation
// fails returns ERROR_NOT_ENOUGH_MEMORY and lets no exception out, the store file stays as it was,
// and calling again gives the answer of a session without failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "allocation_sweep.h"
#include "orvexa_api.h"
#include "skins_tree.h"
#include "text.h"

namespace veneerkit::test {
namespace {

// Plays one fixed session against the store library: it creates keys, sets, replaces and queries
// values, closes the handles and unloads the library. Each step gives the sweep host a name, the
// answer expected when memory runs out, the call itself and a look at the store file. Every
// outcome is turned into a text Answer, so that sessions with and without a failure can be
// compared. Steps depend on the ones before them, since handles and stored values carry over from
// step to step.
constexpr uint32_t kKeyRead = 0x20019;
constexpr uint32_t kStringType = 1;

Answer Result(int32_t error) {
    return error == 0 ? Answer::Of("0") : Answer::Of("error %d", error);
}

// The handle is reported for failures too, so a call that fails but still hands one out gives a
// different answer. The disposition is included on success, so a create that is called again must
// report the same one as in a session without failure.
Answer Opened(int32_t error, orvexa_key key, uint32_t disposition) {
    if (error == 0)
        return Answer::Of("0, %s, disposition %u", key != nullptr ? "a handle" : "no handle",
                          disposition);
    return Answer::Of("error %d, %s", error, key != nullptr ? "a handle" : "no handle");
}

// ORVEXA_HOME must be set before this is called, because a path cannot be made from the null that
// getenv returns for an unset variable.
std::filesystem::path StoreHome() {
    return std::getenv("ORVEXA_HOME");
}

class Session {
public:
    explicit Session(SweepHost& host) : host_(host) {}

    void Run() {
        // The steps below call through api_, which is empty until the library is loaded.
        if (!host_.Load(api_, libraryPath_)) return;
        Step("OpenKey of a missing key", kNoHandle,
             [&] { return Open(VK("Software\\Sweep"), kKeyRead, first_); });
        // Fills first_, which the value steps below work on.
        Step("CreateKey of a new path", kNoHandle,
             [&] { return Create(kCurrentUser, VK("Software\\Sweep\\Nested Key"), first_); });
        Step("SetValue of a text", "error 8", [&] {
            return Set(first_, VK("Theme"), kStringType, u"Ocean, a name longer than a buffer");
        });
        Step("SetValue of bytes", "error 8", [&] {
            unsigned char bytes[100];
            // The values wrap at 256 (index 37 gives 259, stored as 3), yet all 100 differ, so a
            // lost or moved byte shows. The first is zero, which would end the value at once if it
            // were handled as text.
            for (unsigned index = 0; index < sizeof bytes; ++index)
                bytes[index] = static_cast<unsigned char>(index * 7);
            return Result(api_->OrvexaSetValue(first_, VK("Binary value"), 0, kBinaryType, bytes,
                                               sizeof bytes));
        });
        // Differs from "Theme" only in case, so it replaces that value; the later queries expect
        // "Forest", which is 14 bytes with its NUL.
        Step("SetValue replacing a value", "error 8",
             [&] { return Set(first_, VK("THEME"), kStringType, u"Forest"); });
        Step("QueryValue of the size", "error 8", [&] {
            uint32_t type = 0, size = 0;
            const int32_t error =
                api_->OrvexaQueryValue(first_, VK("theme"), nullptr, &type, nullptr, &size);
            return error != 0 ? Result(error) : Answer::Of("0, type %u, %u bytes", type, size);
        });
        Step("QueryValue of the bytes", "error 8", [&] { return Query(first_, VK("Theme"), 256); });
        // Four bytes cannot hold the 14 of "Forest", which leads to the error 234 branch of Query.
        Step("QueryValue into a short buffer", "error 8",
             [&] { return Query(first_, VK("Theme"), 4); });
        Step("QueryValue of a missing value", "error 8",
             [&] { return Query(first_, VK("Missing"), 256); });
        Step("OpenKey of the new key", kNoHandle,
             [&] { return Open(VK("software\\SWEEP\\nested key"), kKeyRead, second_); });
        Step("QueryValue through it", "error 8",
             [&] { return Query(second_, VK("Binary value"), 256); });
        // second_ was opened with kKeyRead alone, so this write is meant to be refused even when
        // memory suffices.
        Step("SetValue without the right", "error 8",
             [&] { return Set(second_, VK("Theme"), kStringType, u"refused"); });
        Step("CreateKey of an existing key", kNoHandle,
             [&] { return Create(kCurrentUser, VK("Software\\Sweep\\Nested Key"), third_); });
        // Starts from an open handle instead of a root key, and has two levels to create in one
        // call.
        Step("CreateKey below an open key", kNoHandle,
             [&] { return Create(third_, VK("Deeper\\Deepest"), fourth_); });
        for (orvexa_key* key : {&first_, &second_, &third_, &fourth_})
            Step("CloseKey", "error 8", [&] { return Result(api_->OrvexaCloseKey(*key)); });
        // Closing leaves the variable unchanged, so first_ still holds the old handle value here.
        Step("CloseKey of a closed handle", "error 8",
             [&] { return Result(api_->OrvexaCloseKey(first_)); });
        host_.Unload(api_);
        host_.Observe("the store file", [] { return StoreFile(); });
        // A file left behind by a failed save would appear as an extra name.
        host_.Observe("the files of the store folder", [] {
            std::string names;
            for (const auto& entry : std::filesystem::directory_iterator(StoreHome()))
                names += entry.path().filename().string() + " ";
            return Answer::Of("%s", names.c_str());
        });
    }

private:
    // Must match, letter for letter, what Opened writes for error 8 and a null key.
    static constexpr const char* kNoHandle = "error 8, no handle";

    // A store file that does not exist yet reads as zero bytes, so the steps before the first save
    // can be compared as well.
    static Answer StoreFile() {
        std::ifstream in(StoreHome() / "store.orvexa", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        return Answer::Bytes(bytes.data(), bytes.size());
    }

    // Every call that fails must leave the store file as it was.
    void Step(const char* name, const char* fallback, const std::function<Answer()>& call) {
        host_.Call(name, fallback, call, [] { return StoreFile(); });
    }

    Answer Open(const orvexa_char* path, uint32_t access, orvexa_key& key) {
        // Cleared inside the call, because a step may be called again and an earlier handle must
        // not pass for a new one.
        key = nullptr;
        return Opened(api_->OrvexaOpenKey(kCurrentUser, path, 0, access, &key), key, 0);
    }

    Answer Create(orvexa_key base, const orvexa_char* path, orvexa_key& key) {
        key = nullptr;
        uint32_t disposition = 0;
        return Opened(api_->OrvexaCreateKey(base, path, 0, nullptr, 0, kAllAccess, nullptr, &key,
                                            &disposition),
                      key, disposition);
    }

    // The byte count takes in the closing NUL, one unit past the end of the view, so text must
    // come from a terminated string such as a literal.
    Answer Set(orvexa_key key, const orvexa_char* name, uint32_t type, std::u16string_view text) {
        return Result(
            api_->OrvexaSetValue(key, name, 0, type, reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t))));
    }

    // The capacity must not exceed the 256 bytes of the buffer. With error 234 the size is part of
    // the answer, since the call then reports it in place of data.
    Answer Query(orvexa_key key, const orvexa_char* name, uint32_t capacity) {
        uint8_t buffer[256] = {};
        uint32_t type = 0, size = capacity;
        const int32_t error = api_->OrvexaQueryValue(key, name, nullptr, &type, buffer, &size);
        if (error == 234) return Answer::Of("error 234, %u bytes", size);
        if (error != 0) return Result(error);
        const Answer bytes = Answer::Bytes(buffer, size);
        return Answer::Of("0, type %u, %.*s", type, static_cast<int>(bytes.view().size()),
                          bytes.view().data());
    }

    SweepHost& host_;
    // Made before the library loads, so that the host's own allocations stay out of the count.
    const std::string libraryPath_ = ORVEXA_LIBRARY_PATH;
    std::optional<OrvexaApi> api_;
    orvexa_key first_ = nullptr, second_ = nullptr, third_ = nullptr, fourth_ = nullptr;
};

TEST(OrvexaOutOfMemoryTest, EveryAllocationOfAStoreSessionMayFail) {
    // Each host gets a new Session, so every run starts with null handles and no library loaded.
    ExpectEveryAllocationFailureSurvived([](SweepHost& host) { Session(host).Run(); });
}

}  // namespace
}  // namespace veneerkit::test
