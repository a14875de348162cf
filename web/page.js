// The page: reads the picture the user gives (a GIF as bytes for our own
// decoder, anything else decoded by the browser into RGBA rows), asks the
// wasm core for its art at the chosen options, shows it, plays a GIF at the
// control's timing and saves the art. Nothing leaves the machine.
'use strict';

createVexmoro().then((core) => {
  const $ = (id) => document.getElementById(id);
  const picture = $('picture'), columns = $('columns'), symbols = $('symbols');
  const invert = $('invert'), colour = $('color'), art = $('art'), message = $('message');
  const pause = $('pause'), saveButtons = ['copy', 'save-txt', 'save-html', 'save-png'].map($);

  let name = '';       // the picture's file name without its extension
  let shown = null;    // the art on the page: {text, columns, lines, ink, paper}
  let timer = 0;       // the next frame's timeout, while a GIF plays
  let paused = false;

  function say(text, isError) {
    message.textContent = text;
    message.classList.toggle('error', Boolean(isError));
  }

  function hex(bgr) {
    const rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  function escapeHtml(text) {
    return text.replace(/[&<>]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[c]);
  }

  // The art as spans, one per run of one colour (and paper, for the symbols' pairs).
  function colouredHtml(made) {
    const parts = [];
    let cell = 0, run = '', runStyle = null;
    const flush = () => {
      if (run) parts.push(`<span style="${runStyle}">${escapeHtml(run)}</span>`);
      run = '';
    };
    for (const line of made.text.split('\n').slice(0, made.lines)) {
      for (const ch of line) {
        let style = 'color:' + hex(made.ink[cell]);
        if (made.paper.length) style += ';background:' + hex(made.paper[cell]);
        if (style !== runStyle) { flush(); runStyle = style; }
        run += ch;
        ++cell;
      }
      run += '\n';
    }
    flush();
    return parts.join('');
  }

  function options() {
    const n = Number(columns.value);
    if (!Number.isInteger(n) || n < 1 || n > Number(columns.max))
      return null;
    return { columns: n, symbols: symbols.value, invert: invert.checked, colour: colour.checked };
  }

  // Draws the art of what the core holds; the art on the page stays when it cannot.
  function render() {
    const o = options();
    if (!o) {
      say(`列数必须是 1 到 ${columns.max} 之间的整数。`, true);
      return false;
    }
    if (core.frameCount() === 0)
      return false;
    const made = core.art(o.columns, o.symbols, o.invert, o.colour);
    if (made.failure) {
      say(made.failure, true);
      return false;
    }
    shown = made;
    art.classList.toggle('dark', o.invert);
    if (made.ink.length)
      art.innerHTML = colouredHtml(made);
    else
      art.textContent = made.text;
    saveButtons.forEach((b) => { b.disabled = false; });
    return true;
  }

  function stopPlayback() {
    clearTimeout(timer);
    timer = 0;
  }

  function schedule() {
    stopPlayback();
    const wait = core.untilNextFrame();
    if (wait < 0 || paused)
      return;
    timer = setTimeout(() => {
      core.advance(wait);
      render();
      schedule();
    }, wait);
  }

  function startPlayback() {
    const animated = core.frameCount() > 1;
    pause.disabled = !animated;
    paused = false;
    pause.textContent = '暂停';
    stopPlayback();
    if (!animated)
      return;
    const o = options();
    core.restartPlayback(o ? o.columns : 100);
    schedule();
  }

  function looksLikeGif(bytes) {
    return bytes.length >= 4 && String.fromCharCode(...bytes.subarray(0, 4)) === 'GIF8';
  }

  // Copies a decoded frame's pixels into room as RGBA bytes, straight alpha,
  // without colour management; false when the frame is not in an 8-bit RGB order.
  async function copyFrame(frame, room) {
    const order = { RGBA: [0, 1, 2], RGBX: [0, 1, 2], BGRA: [2, 1, 0], BGRX: [2, 1, 0] }[frame.format];
    if (!order || frame.allocationSize() !== room.length)
      return false;
    await frame.copyTo(room);
    const opaque = frame.format.endsWith('X');
    if (order[0] !== 0 || opaque) {
      for (let i = 0; i < room.length; i += 4) {
        const b = room[i + order[0]], r = room[i + order[2]];
        room[i] = b;
        room[i + 2] = r;
        if (opaque) room[i + 3] = 255;
      }
    }
    return true;
  }

  // The browser's own decoder where it gives the pixels untouched (a canvas
  // premultiplies them, which moves the colours of half-transparent pixels).
  // A JPEG is opaque, where the bitmap below changes nothing, and this
  // decoder would give it as YUV planes.
  async function decoderFrame(file) {
    if (!file.type || file.type === 'image/jpeg' || !('ImageDecoder' in window)
        || !await ImageDecoder.isTypeSupported(file.type))
      return null;
    try {
      const decoder = new ImageDecoder({ data: await file.arrayBuffer(), type: file.type,
        premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const { image } = await decoder.decode();
      decoder.close();
      return image;
    } catch (e) {
      return null; // the bitmap below says whether this is a picture at all
    }
  }

  // The picture's pixels straight into the core's room: from a decoded frame
  // where the browser gives one in RGB order, else through a canvas. The
  // core composes them over white as the converter does.
  async function openOther(file) {
    let frame = await decoderFrame(file), bitmap = null;
    try {
      if (!frame) {
        try {
          bitmap = await createImageBitmap(file, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
        } catch (e) {
          return '无法读取：这不是浏览器能识别的图片。';
        }
        try {
          frame = new VideoFrame(bitmap, { timestamp: 0 });
        } catch (e) {
          frame = null; // no VideoFrame here, or none this large: the canvas
        }
      }
      const width = frame ? frame.visibleRect.width : bitmap.width;
      const height = frame ? frame.visibleRect.height : bitmap.height;
      const refused = core.reserveRgba(width, height);
      if (refused)
        return refused;
      if (!frame || !await copyFrame(frame, core.rgbaRoom())) {
        bitmap = bitmap || await createImageBitmap(file, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d', { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        core.rgbaRoom().set(context.getImageData(0, 0, width, height).data);
      }
      core.takeRgba();
      return '';
    } finally {
      if (frame) frame.close();
      if (bitmap) bitmap.close();
    }
  }

  async function open(file) {
    if (!file)
      return;
    say(`正在读取 ${file.name}……`);
    // No frame may touch the core's memory while the picture is copied into it.
    stopPlayback();
    let refused;
    try {
      const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
      refused = looksLikeGif(head) ? core.openGif(new Uint8Array(await file.arrayBuffer()))
        : await openOther(file);
    } catch (e) {
      refused = `无法读取：${e.message || e}。`;
    }
    if (refused) {
      say(`${file.name}：${refused} 之前的字符图片保留不变。`, true);
      if (core.frameCount() > 1) schedule();
    } else {
      name = file.name.replace(/\.[^.]*$/, '') || 'art';
      if (render())
        say(`${file.name}：${shown.columns} 列 × ${shown.lines} 行。`);
      startPlayback();
    }
    // Counted for whoever waits on a load (the page's test).
    document.body.dataset.loads = Number(document.body.dataset.loads || 0) + 1;
  }

  function download(blob, extension) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name + extension;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
  }

  function pageColours() {
    return invert.checked ? { page: '#000', ink: '#fff' } : { page: '#fff', ink: '#000' };
  }

  function savePng() {
    const fontPx = 12, font = `${fontPx}px "DejaVu Sans Mono", monospace`;
    const measure = new OffscreenCanvas(1, 1).getContext('2d');
    measure.font = font;
    const cellWidth = Math.ceil(measure.measureText('M').width), cellHeight = fontPx + 2;
    const width = shown.columns * cellWidth, height = shown.lines * cellHeight;
    if (width > 16384 || height > 16384) {
      say('字符图片太大，无法保存为 PNG；请减少列数。', true);
      return;
    }
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const c = canvas.getContext('2d');
    const colours = pageColours();
    c.fillStyle = colours.page;
    c.fillRect(0, 0, width, height);
    c.font = font;
    c.textBaseline = 'top';
    let cell = 0;
    shown.text.split('\n').slice(0, shown.lines).forEach((line, y) => {
      let x = 0;
      for (const ch of line) {
        if (shown.paper.length) {
          c.fillStyle = hex(shown.paper[cell]);
          c.fillRect(x * cellWidth, y * cellHeight, cellWidth, cellHeight);
        }
        c.fillStyle = shown.ink.length ? hex(shown.ink[cell]) : colours.ink;
        c.fillText(ch, x * cellWidth, y * cellHeight + 1);
        ++x;
        ++cell;
      }
    });
    canvas.toBlob((blob) => download(blob, '.png'), 'image/png');
  }

  function saveHtml() {
    const colours = pageColours();
    const page = '<!DOCTYPE html>\n<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
      + `<title>${escapeHtml(name)}</title>\n</head>\n<body style="background:${colours.page};color:${colours.ink}">\n`
      + '<pre style="font-family:\'DejaVu Sans Mono\',monospace;line-height:1">'
      + (shown.ink.length ? colouredHtml(shown) : escapeHtml(shown.text)) + '</pre>\n</body>\n</html>\n';
    download(new Blob([page], { type: 'text/html' }), '.html');
  }

  picture.addEventListener('change', () => {
    open(picture.files[0]);
    // The same file chosen again is read again.
    picture.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    open(e.dataTransfer.files[0]);
  });
  document.addEventListener('paste', (e) => {
    const file = [...e.clipboardData.files].find((f) => f.type.startsWith('image/'));
    if (file) open(file);
  });
  columns.addEventListener('change', () => {
    if (render() && core.frameCount() > 1) startPlayback();
  });
  [symbols, invert, colour].forEach((control) => control.addEventListener('change', render));
  pause.addEventListener('click', () => {
    paused = !paused;
    pause.textContent = paused ? '播放' : '暂停';
    if (paused) stopPlayback(); else schedule();
  });
  $('copy').addEventListener('click', () =>
    navigator.clipboard.writeText(shown.text).then(() => say('已复制到剪贴板。'), () => say('无法写入剪贴板。', true)));
  // The text the converter saves: CR LF after every line.
  $('save-txt').addEventListener('click', () =>
    download(new Blob([shown.text.replace(/\n/g, '\r\n')], { type: 'text/plain' }), '.txt'));
  $('save-html').addEventListener('click', saveHtml);
  $('save-png').addEventListener('click', savePng);
  document.body.dataset.ready = 'true';
});
