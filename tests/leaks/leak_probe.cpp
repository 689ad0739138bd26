// Opens the libraries the game uses, makes one surface, one sound chunk and one font, releases
// all but the one named on the command line ("surface", "chunk", "font"; "none" releases all),
// and closes the libraries again, as a game that forgot one release would.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string forget = argc > 1 ? argv[1] : "none";
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0 ||
      TTF_Init() != 0) {
    std::fprintf(stderr, "leak probe: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  Mix_Chunk* chunk = Mix_LoadWAV(KALVYN_GAME_DIR "/Sound/Beep.wav");
  TTF_Font* font = TTF_OpenFont(KALVYN_GAME_DIR "/Graphics/LiberationMono-Regular.ttf", 13);
  if (!surface || !chunk || !font) {
    std::fprintf(stderr, "leak probe: %s\n", SDL_GetError());
    return 2;
  }
  if (forget != "surface") SDL_FreeSurface(surface);
  if (forget != "chunk") Mix_FreeChunk(chunk);
  if (forget != "font") TTF_CloseFont(font);
  TTF_Quit();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
  return 0;
}
