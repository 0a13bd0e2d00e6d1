// Engine.h — the engine layer at a glance: one include per entry, grouped. The engine knows nothing of the game
// and nothing of the platform: the app feeds it input and draws its render data.
#pragma once

// Objects
#include "engine/GameObject.h"         // named node: active flag, tag, Transform, components
#include "engine/Transform.h"          // local position/rotation/scale, hierarchy, world matrix
#include "engine/Component.h"          // life-cycle calls, routines
#include "engine/Scene.h"              // Scene and SceneManager: create, find, instantiate, destroy, load

// Time and flow
#include "engine/Time.h"               // scaled and unscaled frame time, time scale, frame count
#include "engine/Routine.h"            // coroutines waiting across frames
#include "engine/FrameDriver.h"        // one frame in order
#include "engine/Notification.h"       // class-wide subscriber lists
#include "engine/Application.h"        // running flag, platform, quit
#include "engine/tween/Tweens.h"       // values, colours, volume, shake, punch, move over time; pooled

// Input and view
#include "engine/Input.h"              // pointer and back key, scripted source
#include "engine/Screen.h"             // drawable size
#include "engine/Camera.h"             // perspective camera, screen rays
#include "engine/Animator.h"           // keyframed clips switched by named triggers

// Physics and render data (the app draws these; no graphics here)
#include "engine/physics/Collider.h"   // box and sphere trigger volumes
#include "engine/physics/Physics.h"    // enter contacts, once per overlap
#include "engine/render/Mesh.h"        // positions, normals, colours, indices
#include "engine/render/MeshBuilder.h" // flat-shaded primitives
#include "engine/render/ProceduralMesh.h"  // rocks, logs, gems, animals, meteors
#include "engine/render/Material.h"    // named properties ("_Color", "_HSVAAdjust")
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h" // fog and ambient light

// Audio and web requests
#include "engine/audio/AudioClip.h"        // 16-bit PCM, held or streamed: channels, rate, length, readers
#include "engine/audio/Mp3Decoder.h"       // MPEG audio in memory to a clip (decoded or streamed), gapless
#include "engine/audio/Mp3Stream.h"        // MPEG audio decoded on demand, with seeks
#include "engine/audio/AudioSource.h"      // play, delay, pause, stop, time, volume, loop, spectrum
#include "engine/audio/AudioMixer.h"       // sums the sources; pulled by the device
#include "engine/audio/AudioDevice.h"      // what plays the mix (SDL in the app)
#include "engine/audio/NullAudioDevice.h"  // the frame clock drives it: tests and headless runs
#include "engine/web/WebRequest.h"         // GET/HEAD of http(s), file:// and paths on a worker; audio requests
#include "engine/web/Web.h"                // Poll once per frame: finished requests become done there
#include "engine/web/WebAddress.h"         // an address as a log line may show it: no user, password or query

// Values
#include "engine/Color.h"
#include "engine/Random.h"             // integer draws exclude the top, float draws include it

// Storage and diagnostics
#include "engine/Files.h"              // whole-file reads, atomic writes
#include "engine/Paths.h"              // assets and persistent data folders
#include "engine/DataFolderLock.h"     // one game per data folder
#include "engine/SettingsStore.h"      // typed key-value store over SQLite
#include "engine/Log.h"                // severities and sinks
#include "engine/CommandLine.h"        // a program's options as one table: parse, --help, --version

// UI framework
#include "engine/ui/GameEventKey.h"    // names a game event; made only from compile-time text
#include "engine/ui/GameEventBus.h"    // game events by key, heard by the screen graph and every listener
#include "engine/ui/GameEventLink.h"   // the framework's one door to the bus: listen and send by name
#include "engine/ui/Canvas.h"          // reference canvas scaled to the screen; layout, hit list, draw list
#include "engine/ui/RectTransform.h"   // anchors, pivot, size delta, anchored position
#include "engine/ui/UiDrawList.h"      // the frame's UI primitives in pixels, drawn by the app
#include "engine/ui/EventSystem.h"     // pointer routing; IsPointerOverUi, IsPressTakenByUi
#include "engine/ui/PointerTarget.h"   // presses and drags, for controls
#include "engine/ui/CanvasGroup.h"     // alpha down the tree, interactable, blocks raycasts
#include "engine/ui/RectMask.h"        // clips children for drawing and hits
#include "engine/ui/Graphic.h"         // colour, button tint, raycast target
#include "engine/ui/Image.h"           // sprite, rounded rect, circle, nine-slice; gradient, outline, shadow, fill
#include "engine/ui/Text.h"            // font key, size, alignment, shadow, outline, wrapping; TextMetrics
#include "engine/ui/Button.h"          // click on release inside; pressed look; listeners by token
#include "engine/ui/Toggle.h"          // on/off control
#include "engine/ui/ToggleGroup.h"     // tabs: one on at a time
#include "engine/ui/ProgressBar.h"     // a value driving a fill
#include "engine/ui/ScrollView.h"      // vertical drag, inertia, elastic ends
#include "engine/ui/LayoutGroup.h"     // children placed each layout pass; fit height
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiTweens.h"        // punch, fade, move, scale of UI nodes
#include "engine/ui/View.h"            // a screen shown and hidden with a short fade
#include "engine/ui/Popup.h"           // one shown popup instance
#include "engine/ui/PopupDatabase.h"   // popups by name: fresh instance per show, stacked, hide on back
#include "engine/ui/ScreenGraph.h"     // game events hide and show views; loaded from JSON and checked
