/*
 * Registers the lsp subcommand, whose run turns the folder and schema options into absolute paths
 * and then serves an editor over stdin and stdout until the server returns its exit status.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "editor_server/language_server.h"
#include "platform/console.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Relative paths start from the current directory, and "." and ".." are resolved by text alone: in
// /work, "a/../b" gives /work/b, whether or not a exists.
std::u16string Absolute(const std::string& path) {
    return std::filesystem::absolute(std::filesystem::path(platform::DecodeUtf8(path)))
        .lexically_normal()
        .u16string();
}

}  // namespace

void AddLanguageServerCommand(CommandTable& table) {
    Command& lsp = table.Add("lsp",
                             "serve an editor over stdin and stdout (Language Server Protocol): "
                             "lint findings, completion, hover, colours, fixes for skin files");
    lsp.findsSkinsFolders = true;
    AddSchemaOption(lsp);
    // Captured by reference because the parser sets schemaFile later; a copy made here would hold
    // it unset.
    lsp.run = [&lsp](const CommandSetting& setting) {
        ServerSetting server;
        if (setting.skins) {
            if (setting.skins->empty()) throw ToolError(kExitUsage, "--skins needs a folder");
            server.skinsFolder = Absolute(*setting.skins);
        }
        if (lsp.schemaFile) {
            if (lsp.schemaFile->empty()) throw ToolError(kExitUsage, "--schema needs a file");
            server.schemaFile = Absolute(*lsp.schemaFile);
        }
        // Comes after the option checks, so a usage error is thrown before the streams are
        // switched to messages.
        platform::PrepareMessageStreams();
        return CommandOutcome(RunLanguageServer(std::cin, std::cout, std::move(server)));
    };
}

}  // namespace veneerkit::tool
