// Reads a screenshot and fails unless it has the expected size and shows a picture: many distinct
// colours, none of them covering nearly the whole frame (a blank, cleared or single-colour window).
//   desktop_png_check FILE WIDTH HEIGHT

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const int want_w = std::atoi(argv[2]), want_h = std::atoi(argv[3]);
  int failures = 0;
  if (w != want_w || h != want_h) {
    std::fprintf(stderr, "%s: %dx%d, expected %dx%d\n", argv[1], w, h, want_w, want_h);
    ++failures;
  }
  std::unordered_map<unsigned, long> counts;
  const long total = static_cast<long>(w) * h;
  for (long i = 0; i < total; ++i) {
    const unsigned char* p = pixels + i * 3;
    ++counts[(unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]];
  }
  long most = 0;
  for (const auto& [colour, n] : counts) most = n > most ? n : most;
  std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%\n", argv[1], w, h, counts.size(),
              100.0 * static_cast<double>(most) / static_cast<double>(total));
  if (counts.size() < 64) {
    std::fprintf(stderr, "%s: only %zu colours: no scene was drawn\n", argv[1], counts.size());
    ++failures;
  }
  if (most * 10 > total * 9) {
    std::fprintf(stderr, "%s: one colour covers over 90%% of the frame\n", argv[1]);
    ++failures;
  }
  stbi_image_free(pixels);
  return failures == 0 ? 0 : 1;
}
