#include "skin/system.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

namespace novu::system {

const char ModuleSuffix[] = ".dll";

QStringList arguments(int, char **)
{
    QStringList args;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        args.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return args;
}

namespace {

HANDLE consoleOf(std::FILE *stream)
{
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

bool isTerminal(std::FILE *stream)
{
    return consoleOf(stream) != nullptr;
}

bool writeText(std::FILE *stream, const QString &text)
{
    if (const HANDLE console = consoleOf(stream)) {
        // What went through the C library before comes first.
        if (std::fflush(stream) != 0)
            return false;
        const auto *at = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD want = DWORD(std::min<qsizetype>(left, 8192));
            if (!WriteConsoleW(console, at, want, &written, nullptr) || written == 0) {
                errno = EIO;
                return false;
            }
            at += written;
            left -= written;
        }
        return true;
    }
    // Redirected to a file or a pipe: UTF-8, which every reader of ours takes, and the bytes as
    // they are: the C library's text mode would make every line end CR LF.
    static const bool binary = [] {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        return true;
    }();
    Q_UNUSED(binary);
    const QByteArray bytes = text.toUtf8();
    const size_t size = static_cast<size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stream) == size;
}

void *moduleEntry(const QString &path, const char *entry, QString &error)
{
    const HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
    void *found = module ? reinterpret_cast<void *>(GetProcAddress(module, entry)) : nullptr;
    if (!found) {
        const DWORD code = GetLastError();
        wchar_t *message = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
        error = message ? QString::fromWCharArray(message).trimmed() : QStringLiteral("error %1").arg(code);
        LocalFree(message);
    }
    return found;
}

bool mayWriteFolder(const QString &folder)
{
    // Windows ignores a folder's read-only attribute, and its access rules are too many to
    // judge: a file made and removed at once asks the system itself.
    const QString probe = QDir(folder).filePath(QStringLiteral(".novu-write-check-%1").arg(GetCurrentProcessId()));
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(probe).utf16()), GENERIC_WRITE, 0, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

QString userDataRoot()
{
    wchar_t *path = nullptr;
    QString root;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        root = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    if (root.isEmpty())
        root = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    return root.endsWith(u'/') ? root : root + u'/';
}

} // namespace novu::system
