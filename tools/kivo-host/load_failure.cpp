#include "load_failure.h"

#include <filesystem>

#include "library_header.h"

namespace kivohost {

namespace {

bool IsNeither(const LibraryHeader& header) { return header.format == LibraryFormat::kNeither; }

bool IsForeign(const LibraryHeader& header) {
    return (header.format == LibraryFormat::kElf || header.format == LibraryFormat::kPe) &&
           header.format != NativeLibraryFormat();
}

bool IsWrongArchitecture(const LibraryHeader& header) {
    return header.format == NativeLibraryFormat() && !IsX86_32(header);
}

std::string NotALibrary(const LibraryHeader&) { return "not a shared library (neither ELF nor PE)"; }

std::string ForeignLibrary(const LibraryHeader& header) {
    if (header.format == LibraryFormat::kPe)
        return "a Windows DLL (PE), but this kivo-host loads Linux libraries (ELF): give the DLL to kivo-host.exe";
    return "a Linux library (ELF), but kivo-host.exe loads Windows DLLs (PE): give the library to the Linux kivo-host";
}

std::string WrongArchitecture(const LibraryHeader& header) {
    return "wrong architecture: " + DescribeArchitecture(header) + ", but kivo-host and the plug-ins are 32-bit x86";
}

// What a library's header can tell before the loader's words, first match first.
struct HeaderProblem {
    bool (*applies)(const LibraryHeader& header);
    std::string (*reason)(const LibraryHeader& header);
};

const HeaderProblem kHeaderProblems[] = {
    {IsNeither, NotALibrary},
    {IsForeign, ForeignLibrary},
    {IsWrongArchitecture, WrongArchitecture},
};

std::string LoaderWords(const simhost::LoadResult& result) {
    if (result.loaderMessage.empty()) return "the system loader refused it and gave no reason";
    return "the system loader says: " + result.loaderMessage;
}

}  // namespace

std::string WhyNotLoaded(const std::string& path, const simhost::LoadResult& result) {
    if (result.outcome == simhost::LoadResult::kNoEntryPoint) return "not a plug-in: it exports no KIVOPluginMain";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "not found";
    LibraryHeader header = ReadLibraryHeader(path);
    for (const HeaderProblem& problem : kHeaderProblems)
        if (problem.applies(header)) return problem.reason(header);
    return LoaderWords(result);
}

}  // namespace kivohost
