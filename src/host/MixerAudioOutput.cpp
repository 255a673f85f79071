/*
 * Plays sources and one-shots on a shared pool of mixer channels. A source's channel loops a
 * silent chunk while render(), on the audio thread, fills in the clip's samples from a Voice; a
 * one-shot plays its chunk directly. The game side changes a running voice through its atomics,
 * and sets the other Voice fields only before the effect is registered. Loaded chunks are shared
 * by file and kept until the destructor, so a voice's chunk pointer stays good while it plays.
 */
#include "host/MixerAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace bl::host {
namespace {

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MixerAudioOutput::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// std::clamp lets a NaN through, so values from outside pass here first and bad ones become the
// fallback.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

MixerAudioOutput::MixerAudioOutput(std::string contentRoot, std::function<void(const std::string&)> log)
    : contentRoot_(std::move(contentRoot)), log_(std::move(log)) {}

MixerAudioOutput::~MixerAudioOutput() {
  if (!open_) return;
  // Halting comes first: after it no channel reads the chunks or voices, and the chunks can be
  // freed while the mixer is still open.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_FreeChunk(silence_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioOutput::open() {
  Mix_Init(MIX_INIT_OGG);
  open_ = openDevice();
  if (!open_) {
    // Taken now because the second attempt may overwrite SDL's error text.
    std::string why = SDL_GetError();
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (!chosen || std::string(chosen) != "dummy") {
      // No sound card (a server, a container): keep the model in real time
      // on the dummy driver rather than running without an output.
      SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
      open_ = openDevice();
      if (open_ && log_) log_("audio: cannot open a sound device (" + why + "); playing to the dummy driver");
    }
  }
  if (!open_) {
    if (log_) log_(std::string("audio: no output at all: ") + SDL_GetError());
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Mix_OpenAudio may settle on another rate or channel count than asked for, so the real ones are
  // read back; render() and the start offset depend on them.
  deviceChannels_ = std::max(channels, 1);
  deviceRate_ = rate > 0 ? rate : kRate;
  Mix_AllocateChannels(kChannels);
  // A second of silence that source channels loop; render() writes the
  // real samples over it.
  std::vector<Uint8> zeros(static_cast<size_t>(rate) * deviceChannels_ * sizeof(int16_t), 0);
  silence_ = Mix_QuickLoad_RAW(static_cast<Uint8*>(SDL_malloc(zeros.size())), static_cast<Uint32>(zeros.size()));
  if (silence_) SDL_memset(silence_->abuf, 0, zeros.size());
  // Mix_QuickLoad_RAW does not own the buffer; let FreeChunk release it.
  if (silence_) silence_->allocated = 1;
  return true;
}

std::string MixerAudioOutput::driverName() const {
  const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

Mix_Chunk* MixerAudioOutput::chunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.file); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  // Only relative paths without ".." are loaded. The test is a plain text search, so a name such
  // as "a..b.wav" is refused as well.
  if (clip.file.empty() || clip.file.front() == '/' || clip.file.find("..") != std::string::npos) {
    if (log_) log_("audio: clip '" + clip.name() + "' has no file inside content/ ('" + clip.file + "')");
  } else {
    std::string path = contentRoot_ + "/" + clip.file;
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk && log_) log_("audio: cannot load " + path + ": " + Mix_GetError());
  }
  // A null is stored for a failed clip too, so it is tried and logged once.
  chunks_.emplace(clip.file, chunk);
  return chunk;
}

// Runs on the audio thread for a source's channel: resamples the clip at the
// voice's pitch into the channel's buffer (16-bit samples, interleaved).
void MixerAudioOutput::render(int, void* stream, int length, void* data) {
  auto* voice = static_cast<Voice*>(data);
  auto* out = static_cast<int16_t*>(stream);
  const int channels = voice->channels;
  // A 4096-byte stereo buffer holds 4096 / 2 / 2 = 1024 frames.
  const int frames = length / static_cast<int>(sizeof(int16_t)) / channels;
  const auto* samples = reinterpret_cast<const int16_t*>(voice->chunk->abuf);
  const double clipFrames = static_cast<double>(voice->chunk->alen / sizeof(int16_t) / channels);
  const float gain = std::clamp(voice->volume.load() * voice->master->load(), 0.f, 1.f);
  // Pitch 1 moves one clip frame per output frame, 2 plays an octave up, and 0 holds the position.
  // Negative pitch counts as 0, so the position never runs backwards.
  const double step = std::clamp(static_cast<double>(voice->pitch.load()), 0.0, 4.0);
  const bool loop = voice->loop.load();
  double pos = voice->position;
  for (int f = 0; f < frames; ++f) {
    if (pos >= clipFrames) {
      // Past the end a one-off clip fills the rest with silence, and its channel stays taken until
      // stopSource(). The length test also keeps an empty clip away from fmod and the sample
      // reads.
      if (!loop || clipFrames < 1.0) {
        std::fill(out + static_cast<size_t>(f) * channels, out + static_cast<size_t>(frames) * channels, int16_t(0));
        break;
      }
      pos = std::fmod(pos, clipFrames);
    }
    auto i = static_cast<size_t>(pos);
    // Blends towards the next frame. In a 1000-frame clip at position 999.25, i is 999 and t is
    // 0.25; j is 0 when looping, for a smooth join, and otherwise 999, which repeats the last
    // frame.
    size_t j = i + 1 < static_cast<size_t>(clipFrames) ? i + 1 : (loop ? 0 : i);
    auto t = static_cast<float>(pos - static_cast<double>(i));
    for (int c = 0; c < channels; ++c) {
      float a = samples[i * channels + c], b = samples[j * channels + c];
      out[static_cast<size_t>(f) * channels + c] =
          static_cast<int16_t>(std::clamp((a + (b - a) * t) * gain, -32768.f, 32767.f));
    }
    pos += step;
  }
  voice->position = pos;
}

void MixerAudioOutput::startSource(const AudioSource& source, float fromSeconds) {
  // Starting again replaces the old voice, so a source holds at most one channel. This happens
  // even when the checks below then give up.
  stopSource(source);
  if (!open_ || !source.clip || !silence_) return;
  Mix_Chunk* chunk = chunkFor(*source.clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, silence_, -1);
  if (channel < 0) return;  // every channel busy: this source stays unheard
  // Held until the voice is filled in and the effect is registered, and longer if the output is
  // paused or suspended.
  Mix_Pause(channel);
  oneShotOwners_[static_cast<size_t>(channel)] = nullptr;
  Voice& v = voices_[static_cast<size_t>(channel)];
  v.chunk = chunk;
  v.channels = deviceChannels_;
  v.master = &master_;
  // Loaded chunks are in the device's rate, so seconds become frames directly: 0.5 s at 44100 is
  // frame 22050. Negative offsets start at 0.
  v.position = std::max(0.0, static_cast<double>(finiteOr(fromSeconds, 0.f))) * deviceRate_;
  v.pitch = finiteOr(source.pitch, 1.f);
  v.volume = finiteOr(source.volume, 1.f);
  v.loop = source.loop;
  // render() applies the volume itself, and the channel may still carry the level of an earlier
  // one-shot.
  Mix_Volume(channel, MIX_MAX_VOLUME);
  Mix_RegisterEffect(channel, &MixerAudioOutput::render, nullptr, &v);
  channels_[&source] = channel;
  if (!paused_ && !suspended_) Mix_Resume(channel);
}

void MixerAudioOutput::stopSource(const AudioSource& source) {
  auto it = channels_.find(&source);
  if (it == channels_.end()) return;
  // Halting unregisters the effect under the audio lock: the voice is not
  // touched by the audio thread once this returns.
  Mix_HaltChannel(it->second);
  channels_.erase(it);
}

void MixerAudioOutput::updateSource(const AudioSource& source) {
  auto it = channels_.find(&source);
  if (it == channels_.end()) return;
  Voice& v = voices_[static_cast<size_t>(it->second)];
  v.pitch = finiteOr(source.pitch, 1.f);
  v.volume = finiteOr(source.volume, 1.f);
  v.loop = source.loop;
}

void MixerAudioOutput::playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) {
  // A one-shot asked for during a pause is dropped, not kept for later.
  if (!open_ || paused_ || suspended_) return;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;
  oneShotOwners_[static_cast<size_t>(channel)] = owner;
  // The master volume is taken once here, so later changes reach sources but not one-shots already
  // sounding. A result of 0.5 becomes 64 on the mixer's scale of 128.
  float v = std::clamp(finiteOr(volume, 0.f) * master_.load(), 0.f, 1.f);
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void MixerAudioOutput::stopOneShots(const AudioSource& owner) {
  for (size_t c = 0; c < oneShotOwners_.size(); ++c)
    if (oneShotOwners_[c] == &owner) {
      if (open_) Mix_HaltChannel(static_cast<int>(c));
      oneShotOwners_[c] = nullptr;
    }
}

// Lets the sounds play out but forgets their owner, so another source later made at the same
// address cannot be taken for it.
void MixerAudioOutput::releaseOneShots(const AudioSource& owner) {
  for (const AudioSource*& o : oneShotOwners_)
    if (o == &owner) o = nullptr;
}

size_t MixerAudioOutput::soundingOneShots(const AudioSource& owner) const {
  size_t n = 0;
  // An owner stays listed after its sound ends, hence the Mix_Playing test, which also counts
  // paused channels.
  for (size_t c = 0; c < oneShotOwners_.size(); ++c)
    n += open_ && oneShotOwners_[c] == &owner && Mix_Playing(static_cast<int>(c));
  return n;
}

void MixerAudioOutput::applyPause() {
  if (!open_) return;
  // The two flags are independent, and sound resumes only when both are clear: coming back to the
  // window leaves a paused game silent.
  if (paused_ || suspended_) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudioOutput::setPaused(bool paused) {
  paused_ = paused;
  applyPause();
}

void MixerAudioOutput::setSuspended(bool suspended) {
  suspended_ = suspended;
  applyPause();
}

void MixerAudioOutput::setMasterVolume(float volume) { master_ = std::clamp(finiteOr(volume, 1.f), 0.f, 1.f); }

}  // namespace bl::host
