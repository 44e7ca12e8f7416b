// The page around the program: the canvas fitted to the window, the pointer of a mouse or a
// finger, the speaker's samples played, the text screen with its line input, the loading of the
// program's files, the end of a run and the next one, and what the program (quadrivo.js,
// which this page loads) calls through QuadrivoPage.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const kGraphicsMode = 0x12;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const panel = document.getElementById('panel');
  const textScreen = document.getElementById('text-screen');
  const lineForm = document.getElementById('line-form');
  const lineField = document.getElementById('line-field');
  const playAgain = document.getElementById('play-again');
  const loading = document.getElementById('loading');
  const loadingShare = document.getElementById('loading-share');

  // ---- Loading ----

  // The program's three files, fetched once with their progress shown, then kept for every
  // run: the compiled program, its loader and the data files' package. Where the browser
  // suspends a program in its waits itself (JavaScript promise integration), the program built
  // for that (quadrivo-jspi) runs: a wake then resumes its stack as it stands, where Asyncify's
  // rebuilds it frame by frame.
  const kSuspending = typeof WebAssembly === 'object' &&
    typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
  const kProgram = kSuspending ? 'quadrivo-jspi' : 'quadrivo';
  const files = { program: null, data: null };
  const progress = { loaded: 0, total: 0 };
  function ShowProgress() {
    const share = progress.total > 0 ? Math.min(100, Math.floor((100 * progress.loaded) / progress.total)) : null;
    loadingShare.textContent = share === null ? '' : ' ' + share + ' %';
  }
  // Where the browser can unpack them, the program's files come packed (.gz): a third of the
  // bytes from a server that compresses nothing. A server that unpacks them on the way says so
  // (Content-Encoding) and hands over the file itself.
  const kPacked = typeof DecompressionStream === 'function';
  // The program's file as a response of the type given, unpacked as it comes and counted into
  // the progress.
  async function FetchProgramFile(name, type) {
    const url = kPacked ? name + '.gz' : name;
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    progress.total += Number(response.headers.get('Content-Length')) || 0;
    ShowProgress();
    if (!response.body) return response;
    let body = response.body.pipeThrough(new TransformStream({
      transform(chunk, output) {
        progress.loaded += chunk.length;
        ShowProgress();
        output.enqueue(chunk);
      },
    }));
    if (kPacked && !response.headers.has('Content-Encoding')) body = body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(body, { headers: { 'Content-Type': type } });
  }
  // The loader defines CreateQuadrivo.
  function RunLoader(text) {
    const script = document.createElement('script');
    script.textContent = text;
    document.head.appendChild(script);
  }
  // The program is compiled while it comes, where the browser can.
  function Compile(response) {
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  }
  async function LoadFiles() {
    const [program, data] = await Promise.all([
      FetchProgramFile(kProgram + '.wasm', 'application/wasm').then(Compile),
      FetchProgramFile('quadrivo.data', 'application/octet-stream').then((file) => file.arrayBuffer()),
      FetchProgramFile(kProgram + '.js', 'text/javascript').then((file) => file.text()).then(RunLoader),
    ]);
    files.program = program;
    files.data = data;
  }

  // The program's files are asked for first, before the page lays itself out: packed, they are
  // small enough (128 KiB in all) that Lighthouse's simulated slow line no longer holds the
  // note's paint back behind them.
  const filesLoaded = LoadFiles();
  filesLoaded.catch(() => {});

  // ---- The first screen ----

  // The program's first screen, drawn at build time by the same program on the headless host
  // (first-screen.png, asked for by index.html's head), stands in the canvas from the moment
  // the page can show it until the program presents its own first frame, the same picture. On
  // a device of fingers alone that frame has no pointer, nor has the picture there.
  const TouchOnly = () => matchMedia('(hover: none) and (pointer: coarse)').matches;
  let programPresented = false;
  // Keys and pointer events that come while it stands, before the program runs, reach the
  // program once it listens, in their order: the player sees a game that takes them.
  const early = { standing: false, inputs: [] };
  function ToProgram(send) {
    if (program) send();
    else if (early.standing) early.inputs.push(send);
  }
  function SendEarlyInput() {
    early.standing = false;
    for (const send of early.inputs.splice(0)) send();
  }
  // Drawn as soon as it is there, here already when it came before this script (decode()
  // would wait for a frame of the page's first).
  const firstScreen = new Image();
  function StandIn() {
    if (programPresented) return;
    context.drawImage(firstScreen, 0, 0);
    early.standing = true;
  }
  firstScreen.src = TouchOnly() ? 'first-screen-touch.png' : 'first-screen.png';
  if (firstScreen.complete && firstScreen.naturalWidth > 0) StandIn();
  else firstScreen.onload = StandIn;

  const controlsBox = document.getElementById('controls');
  const fullScreenButton = document.getElementById('full-screen');
  const saveLinks = [document.getElementById('save-session'), document.getElementById('save-ended')];
  const kControlsGap = 6;  // between the page's controls and the game
  fullScreenButton.hidden = !document.fullscreenEnabled;

  let program = null;  // the instance that runs now, once its run time has started
  let graphicsMode = false;  // the program's screen is in the graphics mode

  // ---- Layout ----

  // The canvas takes the largest whole number of device pixels per screen pixel that fits,
  // wherever one CSS pixel per screen pixel fits, on whole device pixels, with sharp pixels;
  // elsewhere (a phone) the largest size that fits, smoothed so that it stays legible.
  function PictureFor(roomX, roomY, ratio) {
    const fit = Math.min(roomX / kWidth, roomY / kHeight);
    // The room is whole device pixels: the epsilon keeps 1536 x 1.25 from falling below 1920.
    const devicePixels = Math.floor(Math.min((roomX * ratio) / kWidth, (roomY * ratio) / kHeight) + 1e-6);
    if (fit >= 1 && devicePixels >= 1) {
      const scale = devicePixels / ratio;
      return { width: kWidth * scale, height: kHeight * scale, scale, devicePixels };
    }
    const width = Math.floor(kWidth * fit);
    return { width, height: Math.floor((width * kHeight) / kWidth), scale: fit, devicePixels: 0 };
  }

  // The picture centred in an area of the window, its corner on a whole device pixel.
  function PlaceIn(area, ratio) {
    const picture = PictureFor(area.width, area.height, ratio);
    const Snap = (css) => (picture.devicePixels ? Math.floor(css * ratio + 1e-6) / ratio : Math.floor(css));
    picture.left = Snap(area.left + (area.width - picture.width) / 2);
    picture.top = Snap(area.top + (area.height - picture.height) / 2);
    return picture;
  }

  const Overlap = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width &&
    a.top < b.top + b.height && b.top < a.top + a.height;

  // Where the canvas goes: in the whole window where it leaves the page's controls free, else
  // beside or below them, whichever shows the game larger (sharp pixels first).
  function Placement() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const whole = { left: 0, top: 0, width: room.width, height: room.height };
    const picture = PlaceIn(whole, ratio);
    const controls = document.fullscreenElement ? null : controlsBox.getBoundingClientRect();
    if (!controls || controls.width === 0 || !Overlap(picture, controls)) return picture;
    const clearX = room.width - controls.left + kControlsGap, clearY = controls.bottom + kControlsGap;
    const choices = [
      PlaceIn({ ...whole, width: room.width - clearX }, ratio),
      PlaceIn({ ...whole, top: clearY, height: room.height - clearY }, ratio),
    ];
    const Rank = (p) => (p.devicePixels ? 1e6 : 0) + p.width;
    return Rank(choices[0]) >= Rank(choices[1]) ? choices[0] : choices[1];
  }

  // The canvas keeps its 640 x 480 CSS pixels and is moved and scaled as a whole: a box of
  // 853 1/3 CSS pixels, or one at 274 2/7, would be laid out in 64ths of a pixel and drawn a
  // device pixel off. The text screen covers the same rectangle. The page reports the scale
  // (CSS pixels per screen pixel) in body's data-scale, and the device pixels per screen pixel
  // in data-device-pixels (0 when smoothed).
  let shownPixelScale = '';  // the cursor is made again for another
  // Where the canvas is shown, read once after it is placed: a layout read at every pointer
  // event cost the page more than the rest of its handling.
  let canvasBox = null;
  const CanvasBox = () => (canvasBox ??= canvas.getBoundingClientRect());
  function FitCanvas() {
    canvasBox = null;
    const picture = Placement();
    canvas.style.transform =
      `translate(${picture.left}px, ${picture.top}px) scale(${picture.width / kWidth}, ${picture.height / kHeight})`;
    canvas.classList.toggle('smooth', picture.devicePixels === 0);
    // The keyboard's focus ring, drawn by the canvas's transform too: 2 CSS pixels wide in the
    // end, outside the game where the window leaves room for it, else inside its edge.
    const room = stage.getBoundingClientRect(), ring = (2 * kWidth) / picture.width;
    const roomForRing = Math.min(picture.left, picture.top, room.width - picture.left - picture.width,
      room.height - picture.top - picture.height) >= 4;
    canvas.style.setProperty('--ring', ring + 'px');
    canvas.style.setProperty('--ring-offset', (roomForRing ? 0 : -ring) + 'px');
    for (const side of ['left', 'top', 'width', 'height']) panel.style[side] = picture[side] + 'px';
    // The text screen's 80 columns across the canvas, never smaller than can be read.
    panel.style.setProperty('--text-size', Math.max(10, picture.width / 48).toFixed(1) + 'px');
    document.body.dataset.scale = String(Math.round(picture.scale * 1000) / 1000);
    document.body.dataset.devicePixels = String(picture.devicePixels);
    const pixelScale = `${picture.devicePixels}@${window.devicePixelRatio || 1}`;
    if (pixelScale !== shownPixelScale) program?._WebPageScaleChanged();
    shownPixelScale = pixelScale;
    document.body.classList.add('placed');
  }
  // A zoom or a move to a screen of another pixel ratio changes devicePixelRatio, which a
  // resize does not always come with.
  function FollowPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      FitCanvas();
      FollowPixelRatio();
    }, { once: true });
  }
  window.addEventListener('resize', FitCanvas);
  document.addEventListener('fullscreenchange', FitCanvas);
  window.addEventListener('scroll', () => { canvasBox = null; }, { passive: true });
  FitCanvas();
  FollowPixelRatio();

  // Full screen shows the stage alone: the canvas on black, scaled as in the window. Alt+Enter
  // and the button beside the canvas switch it on and off.
  function ToggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen?.().catch(() => {});
  }
  fullScreenButton.addEventListener('click', () => {
    ToggleFullScreen();
    canvas.focus();
  });
  document.addEventListener('keydown', (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey || KeyBelongsToControl(event)) return;
    if (event.code === 'Enter' || event.code === 'NumpadEnter') ToggleFullScreen();
  });

  // ---- Keys ----

  // The canvas takes the keyboard without showing the focus ring (at load, by a click); it
  // shows again when the keyboard moves the focus.
  function FocusWithoutRing() {
    if (canvas.matches(':focus-visible')) canvas.blur();
    canvas.focus({ focusVisible: false });
  }

  // The game's keys reach it wherever the focus is: the program listens on the document, after
  // this page, which keeps from it the keys that a focused control uses itself (all of them in
  // a text field; Enter and Space, unmodified, on a button, a link or a disclosure's summary).
  function KeyBelongsToControl(event) {
    const target = event.target;
    if (!(target instanceof Element) || target === canvas) return false;
    if (target.closest('input, textarea, select, [contenteditable]')) return true;
    const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
    const activates = event.code === 'Enter' || event.code === 'NumpadEnter' || event.code === 'Space';
    return plain && activates && target.closest('button, a[href], summary, [role="button"]') !== null;
  }
  for (const type of ['keydown', 'keyup']) {
    document.addEventListener(type, (event) => {
      if (KeyBelongsToControl(event)) event.stopImmediatePropagation();
      else if (!program) ToProgram(() => document.dispatchEvent(new KeyboardEvent(type, event)));
    });
  }

  // ---- The program's rest ----

  // The program sleeps in QuadrivoPage.sleep until its time is up or input wakes it.
  const rest = { wake: null, timer: 0 };
  function WakeProgram() {
    if (!rest.wake) return;
    clearTimeout(rest.timer);
    const wake = rest.wake;
    rest.wake = null;
    wake();
  }

  // ---- The running program ----


  // ---- Pointer ----

  // Pointer events of the first finger or the mouse, in CSS pixels from the canvas's corner,
  // to the program (kind 0 down, 1 move, 2 up, 3 cancelled), with the time they happened.
  function SendPointer(kind, event) {
    if (!(program || early.standing) || !event.isPrimary) return;
    const box = CanvasBox();
    const x = event.clientX - box.left, y = event.clientY - box.top;
    cursor.lastX = x;
    cursor.lastY = y;
    if (cursor.shown && cursor.scale > 1) FollowInBlock();
    const buttons = event.buttons, touch = event.pointerType === 'mouse' ? 0 : 1, time = event.timeStamp;
    ToProgram(() => program._WebPagePointer(kind, x, y, box.width, box.height, buttons, touch, time));
  }
  // The canvas takes the keyboard when it is pressed; a mouse keeps sending while a button is
  // held, also beside the canvas, so that a button let go there is up again.
  canvas.addEventListener('pointerdown', (event) => {
    FocusWithoutRing();
    if (event.pointerType === 'mouse') canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    SendPointer(0, event);
  });
  canvas.addEventListener('pointermove', (event) => SendPointer(1, event));
  canvas.addEventListener('pointerup', (event) => SendPointer(2, event));
  canvas.addEventListener('pointercancel', (event) => SendPointer(3, event));
  canvas.addEventListener('pointerleave', (event) => {
    if (event.isPrimary) ToProgram(() => program._WebPagePointer(4, 0, 0, 0, 0, 0, 0, 0));
  });

  // ---- The driver's pointer as the canvas's cursor ----

  // The program shows the driver's pointer as the canvas's cursor where that is exact (the
  // browser then moves it, and a move draws nothing): its picture at the page's scale, each
  // pixel a block of scale x scale CSS pixels, with the hot spot placed in its block where the
  // player's pointer is, so that the picture lands on the screen's pixel grid. Only where CSS
  // pixels are device pixels and the picture stays within what browsers show as a cursor.
  const kCursorLargest = 128;  // CSS pixels a side
  const kCursorSettle_ms = 50;
  const cursor = { shown: false, scale: 0, url: '', hotX: 0, hotY: 0, atX: 0, atY: 0,
    lastX: 0, lastY: 0, settleTimer: 0, made: new Map() };
  function CursorScale() {
    const k = Number(document.body.dataset.devicePixels);
    return (window.devicePixelRatio || 1) === 1 && k >= 1 && 16 * k <= kCursorLargest ? k : 0;
  }
  function CursorImage(pixels, colours, k) {
    const key = `${k}:${pixels.join(',')}:${colours.join(',')}`;
    let url = cursor.made.get(key);
    if (url) return url;
    const image = document.createElement('canvas');
    image.width = image.height = 16 * k;
    const drawing = image.getContext('2d');
    const data = drawing.createImageData(16 * k, 16 * k);
    const rgba = new Uint32Array(data.data.buffer);
    for (let y = 0; y < 16 * k; ++y) {
      for (let x = 0; x < 16 * k; ++x) {
        const index = pixels[Math.floor(y / k) * 16 + Math.floor(x / k)];
        rgba[y * 16 * k + x] = index < 0 ? 0 : colours[index];
      }
    }
    drawing.putImageData(data, 0, 0);
    url = image.toDataURL('image/png');
    if (cursor.made.size >= 8) cursor.made.clear();
    cursor.made.set(key, url);
    return url;
  }
  function ApplyCursor() {
    cursor.settleTimer = 0;
    const k = cursor.scale;
    canvas.style.cursor =
      `url(${cursor.url}) ${cursor.hotX * k + cursor.atX} ${cursor.hotY * k + cursor.atY}, auto`;
  }
  // The player's pointer moved within its block: the cursor follows once it rests (a new
  // cursor at every move would cost the browser more than the picture did).
  const InBlock = (css, k) => ((Math.floor(css) % k) + k) % k;
  function FollowInBlock() {
    const atX = InBlock(cursor.lastX, cursor.scale), atY = InBlock(cursor.lastY, cursor.scale);
    if (atX === cursor.atX && atY === cursor.atY && !cursor.settleTimer) return;
    cursor.atX = atX;
    cursor.atY = atY;
    clearTimeout(cursor.settleTimer);
    cursor.settleTimer = setTimeout(ApplyCursor, kCursorSettle_ms);
  }
  function ShowCursor(pixels, colours, hotX, hotY) {
    const k = CursorScale();
    if (!k) {
      HideCursor();
      return false;
    }
    Object.assign(cursor, { shown: true, scale: k, url: CursorImage(pixels, colours, k), hotX, hotY,
      atX: InBlock(cursor.lastX, k), atY: InBlock(cursor.lastY, k) });
    clearTimeout(cursor.settleTimer);
    ApplyCursor();
    return true;
  }
  function HideCursor() {
    clearTimeout(cursor.settleTimer);
    cursor.settleTimer = 0;
    cursor.shown = false;
    canvas.style.cursor = '';
  }
  // No menu of the browser's over the game (a long press on a phone opens one).
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- Speaker ----

  // The program synthesises the speaker's sound (the same samples as every host) in bursts,
  // each from a tone after silence until the speaker is at rest; while a burst sounds the page
  // asks it every few milliseconds for the samples that are final and posts them to an audio
  // worklet, which starts a burst once it holds kPrebuffer of it, so that the late answers of a
  // busy main thread never leave it without samples. The context runs from the first gesture
  // on (browsers allow sound only after one); it costs processor time even while silent, so it
  // is suspended after a while of silence, and a burst that comes then waits in the worklet
  // until the context runs again: the first tone after a quiet spell is heard whole.
  const kSampleRate = 48000;
  const kPrebuffer = 960;  // 20 ms
  const kPull_ms = 5;
  const kQuietBeforeSuspend_ms = 3000;
  const kLevelKey = 'quadrivo-sound-level', kMutedKey = 'quadrivo-sound-muted';
  const soundMute = document.getElementById('sound-mute');
  const soundLevel = document.getElementById('sound-level');
  const speaker = { audio: null, node: null, gain: null, pullTimer: 0, quietTimer: 0, captured: null };

  // The worklet's side, loaded from its own source text.
  function SpeakerWorklet() {
    class SpeakerProcessor extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.prebuffer = options.processorOptions.prebuffer;
        this.blocks = [];     // the burst's samples still to play, in order
        this.queued = 0;
        this.ending = false;  // its last samples have come
        this.playing = false;
        this.inBurst = false;  // from the burst's first sample played to its last
        this.capture = null;  // the samples played of the burst, while the page asks for them
        this.port.onmessage = ({ data }) => {
          if (data.capture !== undefined) this.capture = data.capture ? [] : null;
          if (!data.samples) return;
          this.blocks.push(data.samples);
          this.queued += data.samples.length;
          this.ending = data.last;
        };
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        if (!this.playing && (this.queued >= this.prebuffer || (this.ending && this.queued > 0))) {
          this.playing = this.inBurst = true;
        }
        let i = 0;
        while (this.playing && i < out.length && this.blocks.length > 0) {
          const block = this.blocks[0];
          const n = Math.min(out.length - i, block.length);
          out.set(block.subarray(0, n), i);
          i += n;
          this.queued -= n;
          if (n === block.length) this.blocks.shift();
          else this.blocks[0] = block.subarray(n);
        }
        out.fill(0, i);
        const ended = this.ending && this.queued === 0;
        // What a burst sounded like, a gap where its samples came late included.
        if (this.inBurst && this.capture) this.capture.push(out.slice(0, ended ? i : out.length));
        if (this.queued === 0) {
          // Ended, or its samples are late: a start waits for a whole prebuffer again.
          this.playing = false;
          if (ended && this.inBurst) {
            this.inBurst = false;
            if (this.capture) this.port.postMessage({ burst: this.capture });
            if (this.capture) this.capture = [];
          }
        }
        return true;
      }
    }
    registerProcessor('quadrivo-speaker', SpeakerProcessor);
  }

  function SuspendWhenQuiet() {
    clearTimeout(speaker.quietTimer);
    speaker.quietTimer = setTimeout(() => speaker.audio?.suspend().catch(() => {}), kQuietBeforeSuspend_ms);
  }
  function Pull() {
    if (!program || program._WebSpeakerPull() === 0) {
      clearInterval(speaker.pullTimer);
      speaker.pullTimer = 0;
      SuspendWhenQuiet();
    }
  }
  function ApplyLevel() {
    const muted = soundMute.getAttribute('aria-pressed') === 'true';
    if (speaker.gain) speaker.gain.gain.value = muted ? 0 : Number(soundLevel.value) / 100;
  }
  async function StartSound() {
    if (speaker.audio || !window.AudioWorkletNode) return;
    try {
      const audio = new AudioContext({ latencyHint: 'interactive', sampleRate: kSampleRate });
      speaker.audio = audio;
      const source = URL.createObjectURL(new Blob([`(${SpeakerWorklet})();`], { type: 'text/javascript' }));
      await audio.audioWorklet.addModule(source);
      URL.revokeObjectURL(source);
      const node = new AudioWorkletNode(audio, 'quadrivo-speaker',
        { numberOfInputs: 0, outputChannelCount: [1], processorOptions: { prebuffer: kPrebuffer } });
      node.port.onmessage = ({ data }) => {
        if (data.burst && speaker.captured) speaker.captured.push(data.burst);
      };
      speaker.gain = audio.createGain();
      node.connect(speaker.gain).connect(audio.destination);
      speaker.node = node;
      ApplyLevel();
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      SuspendWhenQuiet();
    } catch (error) {
      speaker.audio = speaker.node = null;  // no sound on this machine: the game plays on silently
    }
  }
  window.addEventListener('pointerdown', StartSound, true);
  window.addEventListener('keydown', StartSound, true);

  // Mute and level beside the game, kept for the next visit.
  function ShowMuted(muted) {
    soundMute.setAttribute('aria-pressed', String(muted));
    soundMute.title = muted ? 'Activar el sonido' : 'Silenciar';
  }
  ShowMuted(localStorage.getItem(kMutedKey) === 'true');
  soundLevel.value = localStorage.getItem(kLevelKey) ?? soundLevel.value;
  soundMute.addEventListener('click', () => {
    const muted = soundMute.getAttribute('aria-pressed') !== 'true';
    ShowMuted(muted);
    localStorage.setItem(kMutedKey, String(muted));
    ApplyLevel();
  });
  soundLevel.addEventListener('input', () => {
    localStorage.setItem(kLevelKey, soundLevel.value);
    ApplyLevel();
  });

  // ---- Text screen ----

  // Typed lines wait here until the program takes them. Ctrl-C (with nothing selected) or
  // Ctrl-Break ends the input, as on a terminal.
  const input = { lines: [], ended: false };
  lineForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (lineField.disabled) return;
    input.lines.push(lineField.value);
    lineField.value = '';
    WakeProgram();
  });
  lineField.addEventListener('keydown', (event) => {
    const nothingSelected = lineField.selectionStart === lineField.selectionEnd;
    if (event.ctrlKey && (event.code === 'Pause' || (event.code === 'KeyC' && nothingSelected))) {
      event.preventDefault();
      input.ended = true;
      WakeProgram();
    }
  });

  // Text in the text mode shows the panel over the (dark) canvas.
  function Write(text, isError) {
    if (!graphicsMode) document.body.classList.add('text-mode');
    if (isError) {
      const span = document.createElement('span');
      span.className = 'error';
      span.textContent = text;
      textScreen.appendChild(span);
    } else {
      textScreen.appendChild(document.createTextNode(text));
    }
    textScreen.scrollTop = textScreen.scrollHeight;
  }

  // ---- The screen read aloud ----

  // The texts standing on the game's screen, beside the canvas for assistive technology: the
  // message box and the status line as a polite live region, the move list as a list, and
  // every text when the disclosure is opened. Areas in screen pixels, both corners included.
  const kMessageBox = [411, 361, 599, 409], kStatusBar = [5, 457, 634, 474];
  const kMoveList = [410, 170, 600, 345];
  const readerLive = document.getElementById('reader-live');
  const readerMoves = document.getElementById('reader-moves');
  const readerAll = document.getElementById('reader-all');
  const readerTexts = document.getElementById('reader-texts');
  const reader = { texts: [] };
  // "left top right bottom baseline colour text" a line, in reading order.
  function ParseTexts(encoded) {
    return encoded.split('\n').filter((line) => line !== '').map((line) => {
      const fields = line.split(' ');
      const [left, top, right, bottom, baseline] = fields.slice(0, 5).map(Number);
      return { left, top, right, bottom, baseline, text: fields.slice(6).join(' ') };
    });
  }
  const Inside = (t, [x1, y1, x2, y2]) => t.left >= x1 && t.right <= x2 && t.top >= y1 && t.bottom <= y2;
  // The element's children become one of `tag` a line, each changed only where its text did
  // (a live region then announces what changed, once).
  function ShowLines(element, tag, lines) {
    while (element.children.length > lines.length) element.lastElementChild.remove();
    lines.forEach((line, i) => {
      const child = element.children[i] ?? element.appendChild(document.createElement(tag));
      if (child.textContent !== line) child.textContent = line;
    });
  }
  function ShowAllTexts() {
    if (readerAll.open) ShowLines(readerTexts, 'li', reader.texts.map((t) => t.text));
  }
  function ShowTexts(encoded) {
    reader.texts = ParseTexts(encoded);
    const spoken = reader.texts.filter((t) => Inside(t, kMessageBox) || Inside(t, kStatusBar));
    ShowLines(readerLive, 'p', spoken.map((t) => t.text));
    // A row of the move list: its number and its moves, on one line of the screen.
    const rows = [];
    for (const t of reader.texts.filter((t) => Inside(t, kMoveList))) {
      if (rows.length > 0 && rows.at(-1).baseline === t.baseline) rows.at(-1).texts.push(t.text);
      else rows.push({ baseline: t.baseline, texts: [t.text] });
    }
    ShowLines(readerMoves, 'li', rows.map((row) => row.texts.join(' ')));
    ShowAllTexts();
  }
  readerAll.addEventListener('toggle', ShowAllTexts);

  // ---- What the program calls ----

  const figures = { firstFrame_ms: null };  // since the navigation began
  let speakerPrepared = false;  // this run's speaker has made its tables

  window.QuadrivoPage = {
    figures,
    present(bytes, width, height, x, y, w, h) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      programPresented = true;
      if (!graphicsMode || speakerPrepared) return;
      figures.firstFrame_ms ??= performance.now();
      // Once a run's first frame is painted, the speaker's tables are made while nothing waits.
      speakerPrepared = true;
      const running = program;
      requestAnimationFrame(() => setTimeout(() => { if (program === running) program._WebSpeakerPrepare(); }));
    },
    showTexts: ShowTexts,
    soundOn: () => speaker.node !== null,
    soundBegins() {
      clearTimeout(speaker.quietTimer);
      if (speaker.audio.state === 'suspended') speaker.audio.resume().catch(() => {});
      if (!speaker.pullTimer) speaker.pullTimer = setInterval(Pull, kPull_ms);
    },
    playSamples(samples, last) {
      const block = new Float32Array(samples.length);
      for (let i = 0; i < samples.length; ++i) block[i] = samples[i] / 32768;
      speaker.node?.port.postMessage({ samples: block, last }, [block.buffer]);
    },
    // For the test: the samples of each burst the worklet plays from now on, as it played them.
    captureSound() {
      speaker.captured = [];
      speaker.node.port.postMessage({ capture: true });
      return speaker.captured;
    },
    soundRate: () => speaker.audio?.sampleRate,
    soundState: () => speaker.audio?.state,
    soundGain: () => speaker.gain?.gain.value,
    soundLatency: () => `${(1000 * (speaker.audio?.baseLatency ?? 0)).toFixed(1)} ms, ` +
      `output ${(1000 * (speaker.audio?.outputLatency ?? 0)).toFixed(1)} ms`,
    capturedSound: () => speaker.captured.map((chunks) => chunks.flatMap((chunk) =>
      Array.from(chunk, (v) => Math.round(v * 32768)))),
    writeText(text, isError) {
      Write(text, isError);
      if (isError) console.error(text);
    },
    beginLineInput() {
      document.body.classList.add('line-input');
      lineField.disabled = false;
      lineField.focus();
    },
    endLineInput() {
      document.body.classList.remove('line-input');
      lineField.disabled = true;
      canvas.focus();
    },
    takeLine() { return input.lines.length > 0 ? input.lines.shift() : null; },
    inputEnded() { return input.ended; },
    touchOnly: TouchOnly,
    videoModeChanged(mode) {
      graphicsMode = mode === kGraphicsMode;
      document.body.classList.toggle('text-mode', !graphicsMode);
    },
    halt: () => new Promise(() => {}),
    sleep(timeout_ms) {
      return new Promise((resolve) => {
        rest.wake = resolve;
        if (timeout_ms >= 0) rest.timer = setTimeout(WakeProgram, Math.ceil(Math.min(timeout_ms, 2 ** 31 - 1)));
      });
    },
    wakeProgram: WakeProgram,
    showCursor: ShowCursor,
    hideCursor: HideCursor,
    sessionScript(text) { session.script = text; },
    toneEnded(start_ms, frequency_hz, duration_ms) { session.tones.push([start_ms, frequency_hz, duration_ms]); },
    // The session's tones so far, [start, frequency, duration] in the program's milliseconds
    // (what the page's test compares with a replay's tone log).
    tones: () => session.tones,
    programEnded(exitCode) {
      program = null;
      HideCursor();
      lineField.disabled = true;
      document.body.classList.remove('line-input');
      document.body.classList.add('ended');
      document.body.dataset.exitCode = String(exitCode);
      Write('\n[El programa terminó con el código de salida ' + exitCode + '.]\n', exitCode !== 0);
      playAgain.focus();
    },
  };

  // ---- The session's recording ----

  // The program records its session as it goes and writes it out as a script of
  // quadrivo-headless (which plays it back exactly) when either link saves it: the session so
  // far, or once the program has ended the whole of it.
  const session = { script: '', tones: [], url: null };
  for (const link of saveLinks) {
    link.addEventListener('click', () => {
      program?._WebSaveSession();
      if (session.url) URL.revokeObjectURL(session.url);
      session.url = URL.createObjectURL(new Blob([session.script], { type: 'text/plain' }));
      link.href = session.url;
    });
  }

  // The program's waits, which return a promise, suspend it until the promise settles; its main
  // function runs as one that may be suspended. The loader's names for them are minified: the
  // waits are the imports that call QuadrivoPage.sleep and .halt (web_host.cpp), main the export
  // that the loader's _main calls.
  const kWaitImport = /QuadrivoPage\.(sleep|halt)\(/;
  function Suspending(imports) {
    const suspending = {};
    let waits = 0;
    for (const [module, functions] of Object.entries(imports)) {
      suspending[module] = { ...functions };
      for (const [name, f] of Object.entries(functions)) {
        if (typeof f !== 'function' || !kWaitImport.test(String(f))) continue;
        suspending[module][name] = new WebAssembly.Suspending(f);
        ++waits;
      }
    }
    if (waits !== 2) throw new Error(`the loader has ${waits} of the program's 2 waits`);
    return suspending;
  }
  function Promising(instance, loader) {
    const main = /asm(?:\.([\w$]+)|\["([\w$]+)"\])/.exec(String(loader._main));
    const name = main?.[1] ?? main?.[2];
    if (!(instance.exports[name] instanceof Function)) throw new Error('the loader calls no main');
    return { exports: { ...instance.exports, [name]: WebAssembly.promising(instance.exports[name]) } };
  }

  // A new instance of the program: a machine just switched on, the same files. The canvas
  // takes the keyboard, with its ring when asked.
  function StartProgram({ ring = true } = {}) {
    speakerPrepared = false;
    document.body.classList.remove('ended');
    delete document.body.dataset.exitCode;
    textScreen.textContent = '';
    session.script = '';
    session.tones = [];
    input.lines = [];
    input.ended = false;
    const options = {
      print: (text) => Write(text + '\n', false),
      printErr: (text) => console.error(text),
      onAbort: (what) => Write('\n[El programa se detuvo: ' + what + ']\n', true),
      locateFile: (name) => name,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(files.program, kSuspending ? Suspending(imports) : imports)
          .then((instance) => receive(kSuspending ? Promising(instance, options) : instance, files.program));
        return {};
      },
      getPreloadedPackage: () => files.data.slice(0),
      onRuntimeInitialized() {
        program = options;
        document.body.classList.add('started');
        // The program starts listening as it starts, right after this.
        setTimeout(SendEarlyInput);
      },
    };
    window.CreateQuadrivo(options);
    if (ring) canvas.focus();
    else FocusWithoutRing();
  }

  // ---- A new build ----

  // A build published on the server is the one that starts next: before the files are loaded
  // and before "Jugar otra vez", the page asks the server for the service worker's script,
  // whose cache name comes from the build's files. When it names a cache the browser has not,
  // the new worker keeps the new build's files and the page loads itself again from them;
  // without the network, or with no answer within kCheckWait_ms, the kept build starts.
  // Resolves when the kept build may start.
  const kCheckWait_ms = 5000;
  async function KeptBuildCurrent() {
    try {
      const registration = await navigator.serviceWorker?.getRegistration();
      if (!registration?.active || !(await ServerBuildIsNew())) return;
      // The browser's own check would come only a second or two after a load.
      await registration.update();
      const newWorker = registration.installing || registration.waiting;
      if (!newWorker || !(await Activated(newWorker))) return;
    } catch {
      return;  // no network, or no service worker here
    }
    location.reload();
    await new Promise(() => {});  // the page goes; nothing more starts
  }
  async function ServerBuildIsNew() {
    const response = await fetch('service-worker.js', { cache: 'no-cache', signal: AbortSignal.timeout(kCheckWait_ms) });
    const cacheName = response.ok ? (await response.text()).match(/quadrivo-[0-9a-f]+/)?.[0] : undefined;
    return cacheName !== undefined && !(await caches.keys()).includes(cacheName);
  }
  // Whether a new service worker went on to activate (false when its install failed).
  const Activated = (worker) => new Promise((resolve) => {
    const Settled = () => {
      if (worker.state === 'activated') resolve(true);
      else if (worker.state === 'redundant') resolve(false);
    };
    worker.addEventListener('statechange', Settled);
    Settled();
  });

  playAgain.addEventListener('click', async () => {
    playAgain.disabled = true;
    await KeptBuildCurrent();
    playAgain.disabled = false;
    StartProgram();
  });

  const pageParsed = new Promise((resolve) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', resolve);
    else resolve();
  });
  // The files load while the server is asked for a new build; a failure shows only when the
  // kept build is to start (a new build's worker may take the kept files away meanwhile).
  KeptBuildCurrent().then(() => Promise.all([filesLoaded, pageParsed])).then(() => {
    StartProgram({ ring: false });
    // Kept for playing without the network, once the game has what it needs.
    navigator.serviceWorker?.register('service-worker.js').catch(() => {});
  }).catch((error) => {
    early.standing = false;
    context.clearRect(0, 0, kWidth, kHeight);  // no game stands behind the message
    loading.textContent = 'No se pudo cargar el juego: ' + error.message;
  });

  FocusWithoutRing();
})();
