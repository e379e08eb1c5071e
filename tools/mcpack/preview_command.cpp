// mcpack preview: the two windows of a package folder drawn as the client would show them,
// with no display, and the problems of `mcpack check` marked on them.
#include <cairo.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mcpack.h"
#include "package/config_record.h"
#include "preview/preview_marks.h"
#include "preview/preview_scene.h"
#include "preview_pictures.h"
#include "preview_render.h"

namespace mcpack {

namespace {

// Larger game windows are refused: no screen has them, and the picture would take gigabytes.
constexpr int kMaxPreviewSide = 8192;

// Filled by ParseOptions: size stays unset unless --size is given, and state starts as maximized.
struct PreviewOptions {
  std::string dir;
  std::string out;
  std::optional<mc::GameSize> size;
  mc::PreviewState state = mc::PreviewState::kMaximized;
  std::string textBoxes;  // where to list the text rectangles; empty: nowhere
};

int UsageError(const std::string& message) {
  std::cerr << "mcpack: preview: " << message << "\n"
            << "usage: mcpack preview DIR -o OUT.png [--size WxH] [--state maximized|restored]\n";
  return kExitUsage;
}

// Accepts only decimal digits that fill the whole text. from_chars rejects a leading '+' or space,
// and the end check rejects "12px".
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "WxH", each side 1..kMaxPreviewSide.
std::optional<mc::GameSize> ParseSize(std::string_view text) {
  // Splits at the first 'x': "1920x1080" gives 1920 and 1080. "1x2x3" fails because "2x3" is not
  // all digits, and "0x5" fails the lower bound of 1.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = ParseSide(text.substr(0, x));
  const std::optional<int> height = ParseSide(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxPreviewSide ||
      *height > kMaxPreviewSide)
    return std::nullopt;
  return mc::GameSize{*width, *height};
}

// The options; nullopt after a usage error has been reported.
std::optional<PreviewOptions> ParseOptions(const std::vector<std::string>& args) {
  PreviewOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that takes a value fails when it is the last argument.
    const bool hasValue = i + 1 < args.size();
    if (arg == "-o" || arg == "--size" || arg == "--state" || arg == "--text-boxes") {
      if (!hasValue) {
        UsageError(arg + " needs a value");
        return std::nullopt;
      }
      // The next argument is taken as the value even when it begins with '-'. A repeated option
      // keeps its last value.
      const std::string& value = args[++i];
      if (arg == "-o") {
        options.out = value;
      } else if (arg == "--size") {
        options.size = ParseSize(value);
        if (!options.size) {
          UsageError("--size " + value + ": expected WxH, each side 1 to " +
                     std::to_string(kMaxPreviewSide));
          return std::nullopt;
        }
      } else if (arg == "--state") {
        if (value == "maximized") {
          options.state = mc::PreviewState::kMaximized;
        } else if (value == "restored") {
          options.state = mc::PreviewState::kRestored;
        } else {
          UsageError("--state " + value + ": expected maximized or restored");
          return std::nullopt;
        }
      } else {
        options.textBoxes = value;
      }
    } else if (arg.starts_with("-") && arg.size() > 1) {
      UsageError("unknown option " + arg);
      return std::nullopt;
    } else if (options.dir.empty()) {
      options.dir = arg;
    } else {
      UsageError("more than one folder: " + options.dir + ", " + arg);
      return std::nullopt;
    }
  }
  if (options.dir.empty()) {
    UsageError("no folder");
    return std::nullopt;
  }
  if (options.out.empty()) {
    UsageError("no output file (-o OUT.png)");
    return std::nullopt;
  }
  return options;
}

// Write callback for cairo's PNG stream. The closure is the std::string passed to
// cairo_surface_write_to_png_stream; each chunk is appended to it and the callback always reports
// success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One line per rectangle, space separated: left, top, width, height, for example "10 20 300 40".
std::string TextBoxList(const std::vector<mc::GameRect>& boxes) {
  std::string list;
  for (const mc::GameRect& r : boxes) {
    list += std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.width()) +
            ' ' + std::to_string(r.height()) + '\n';
  }
  return list;
}

}  // namespace

int RunPreview(const std::vector<std::string>& args) {
  const std::optional<PreviewOptions> options = ParseOptions(args);
  if (!options) return kExitUsage;
  const std::string& dir = options->dir;
  if (!IsReadableFolder(dir)) return Failure(dir + ": not a readable folder");
  const std::filesystem::path root(dir);
  // A configuration the client refuses still shows what it names; the check reports why.
  std::string error;
  const std::optional<mc::ConfigRecord> read = ReadPackageConfig(dir, &error);
  if (!read) return Failure(error);
  const mc::ConfigRecord& config = *read;

  // Problems come from checking the folder itself. MarkProblems then places each one on the
  // launcher or game scene built from the configuration read above.
  const std::vector<mc::PackageProblem> problems = Check(dir);
  FolderPictures pictures(root);
  const mc::LauncherScene launcher = mc::ComposeLauncherScene(config, pictures);
  const mc::GameScene game = mc::ComposeGameScene(config, options->size, options->state, pictures);
  const std::vector<mc::PreviewMark> marks = mc::MarkProblems(problems, config, launcher, game);

  const PreviewContent content{config, launcher, game, problems, marks, dir};
  // Nothing comes back when the picture would be too large to draw.
  const std::optional<RenderedPreview> picture = RenderPreview(content, pictures);
  if (!picture) return Failure(options->out + ": the preview would be too large to draw");
  // The PNG is encoded into memory first, so the output file is written only after encoding has
  // succeeded.
  std::string png;
  if (cairo_surface_write_to_png_stream(picture->surface.get(), AppendBytes, &png) !=
          CAIRO_STATUS_SUCCESS ||
      !WriteNewFile(options->out, png))
    return Failure(options->out + ": cannot write");
  // The text box list is written only after the picture, and only when --text-boxes was given.
  if (!options->textBoxes.empty() &&
      !WriteNewFile(options->textBoxes, TextBoxList(picture->textBoxes)))
    return Failure(options->textBoxes + ": cannot write");

  std::cout << "wrote " << options->out << "\n"
            << dir << ": "
            << (problems.empty() ? std::string("no problems")
                                 : std::to_string(problems.size()) +
                                       (problems.size() == 1 ? " problem" : " problems"))
            << '\n';
  // The picture is written even when the package has problems, but the exit status then still
  // reports them.
  return problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace mcpack
