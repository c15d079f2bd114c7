// The canvas side of CanvasPainter: the page's canvas and its 2D context, the uploaded
// textures (an offscreen canvas each, with tinted copies made on demand). Positions are canvas
// pixels, y down; colours 0..1.
mergeInto(LibraryManager.library, {
  $bpCanvas: {
    canvas: null,
    ctx: null,
    painted: false,
    textures: {},
    // What the context was last set to inside this frame, so a draw changes only what differs
    // (a state change costs the canvas more than the draw); null where it is not known.
    state: {alpha: null, smooth: null, fill: null, font: null, align: null},
    // Colour strings by colour, made once: no new string for the canvas to parse every draw
    // (Maps, made by bp_canvas_init).
    styles: null,
    // Text lines by font, wrap width and text, measured once.
    layouts: null,
    byte: function(v) {
      return Math.max(0, Math.min(255, Math.round(v * 255)));
    },
    // The Map under `key` in `maps`, made when missing; a full `maps` starts over, so a cache
    // keyed by what the game draws stays bounded.
    inner: function(maps, key, max) {
      var map = maps.get(key);
      if (!map) {
        if (maps.size >= max)
          maps.clear();
        map = new Map();
        maps.set(key, map);
      }
      return map;
    },
    rgba: function(r, g, b, a) {
      var key = (bpCanvas.byte(r) << 16) | (bpCanvas.byte(g) << 8) | bpCanvas.byte(b);
      var byAlpha = bpCanvas.inner(bpCanvas.styles, key, 1024);
      var style = byAlpha.get(a);
      if (style === undefined) {
        if (byAlpha.size >= 256)
          byAlpha.clear();
        style = "rgba(" + bpCanvas.byte(r) + "," + bpCanvas.byte(g) + "," + bpCanvas.byte(b) + "," + a + ")";
        byAlpha.set(a, style);
      }
      return style;
    },
    // `text` broken at line breaks and, when `wrap` is positive, at the last space that keeps
    // a line within `wrap` pixels in `font` (the context's font now).
    lines: function(font, text, wrap) {
      var byText = bpCanvas.inner(bpCanvas.inner(bpCanvas.layouts, font, 32), text, 256);
      var lines = byText.get(wrap);
      if (lines)
        return lines;
      var ctx = bpCanvas.ctx;
      lines = [];
      text.split("\n").forEach(function(paragraph) {
        if (wrap <= 0 || ctx.measureText(paragraph).width <= wrap) {
          lines.push(paragraph);
          return;
        }
        var line = "";
        paragraph.split(" ").forEach(function(word) {
          var longer = line ? line + " " + word : word;
          if (line && ctx.measureText(longer).width > wrap) {
            lines.push(line);
            line = word;
          } else {
            line = longer;
          }
        });
        lines.push(line);
      });
      byText.set(wrap, lines);
      return lines;
    },
    forget: function() {
      var state = bpCanvas.state;
      state.alpha = state.smooth = state.fill = state.font = state.align = null;
    },
    alpha: function(a) {
      if (bpCanvas.state.alpha !== a)
        bpCanvas.ctx.globalAlpha = bpCanvas.state.alpha = a;
    },
    fill: function(style) {
      if (bpCanvas.state.fill !== style)
        bpCanvas.ctx.fillStyle = bpCanvas.state.fill = style;
    },
    // The texture multiplied by the colour, kept for the next frames (at most 64 a texture).
    tinted: function(id, r, g, b) {
      var t = bpCanvas.textures[id];
      if (!t)
        return null;
      var R = bpCanvas.byte(r), G = bpCanvas.byte(g), B = bpCanvas.byte(b);
      if (R === 255 && G === 255 && B === 255)
        return t.canvas;
      var key = (R << 16) | (G << 8) | B;
      var hit = t.tints.get(key);
      if (hit)
        return hit;
      if (t.tints.size >= 64)
        t.tints.clear();
      var c = document.createElement("canvas");
      c.width = t.canvas.width;
      c.height = t.canvas.height;
      var x = c.getContext("2d");
      x.drawImage(t.canvas, 0, 0);
      x.globalCompositeOperation = "multiply";
      x.fillStyle = "rgb(" + R + "," + G + "," + B + ")";
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = "destination-in";
      x.drawImage(t.canvas, 0, 0);
      t.tints.set(key, c);
      return c;
    },
    // Sets the opacity and the texture's filtering for a picture; the transform stays the
    // identity between draws (a draw that turns or mirrors sets it back).
    begin: function(id, a) {
      var ctx = bpCanvas.ctx;
      bpCanvas.alpha(Math.max(0, Math.min(1, a)));
      var smooth = bpCanvas.textures[id] ? bpCanvas.textures[id].smooth : true;
      if (bpCanvas.state.smooth !== smooth)
        ctx.imageSmoothingEnabled = bpCanvas.state.smooth = smooth;
      return ctx;
    }
  },

  bp_canvas_init__deps: ["$bpCanvas"],
  bp_canvas_init: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas)
      return 0;
    bpCanvas.canvas = canvas;
    bpCanvas.ctx = canvas.getContext("2d", {alpha: false});
    bpCanvas.textures = {};
    bpCanvas.styles = new Map();
    bpCanvas.layouts = new Map();
    return 1;
  },

  // Fills out[0..5] with the canvas's CSS left, top, width, height and its backing store's
  // width and height, which it first sets to the CSS size times the device pixel ratio.
  bp_canvas_measure__deps: ["$bpCanvas"],
  bp_canvas_measure: function(out) {
    var c = bpCanvas.canvas;
    var rect = c.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(rect.width * ratio));
    var height = Math.max(1, Math.round(rect.height * ratio));
    if (c.width !== width || c.height !== height) {
      c.width = width;
      c.height = height;
    }
    HEAPF32[(out >> 2) + 0] = rect.left;
    HEAPF32[(out >> 2) + 1] = rect.top;
    HEAPF32[(out >> 2) + 2] = Math.max(1, rect.width);
    HEAPF32[(out >> 2) + 3] = Math.max(1, rect.height);
    HEAPF32[(out >> 2) + 4] = width;
    HEAPF32[(out >> 2) + 5] = height;
  },

  // Clears to the bars' colour, paints the logical screen's area and clips the frame to it.
  bp_frame_begin__deps: ["$bpCanvas"],
  bp_frame_begin: function(barR, barG, barB, r, g, b, x, y, w, h) {
    var ctx = bpCanvas.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.fillStyle = bpCanvas.rgba(barR, barG, barB, 1);
    ctx.fillRect(0, 0, bpCanvas.canvas.width, bpCanvas.canvas.height);
    ctx.fillStyle = bpCanvas.rgba(r, g, b, 1);
    ctx.fillRect(x, y, w, h);
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    bpCanvas.forget();
  },

  bp_frame_end__deps: ["$bpCanvas"],
  bp_frame_end: function() {
    bpCanvas.ctx.restore();
    bpCanvas.forget();
    // The page's loading screen gives way once the game's first frame is on the canvas.
    if (!bpCanvas.painted) {
      bpCanvas.painted = true;
      if (Module["bpFirstFrame"])
        Module["bpFirstFrame"]();
    }
  },

  // Engine pixels come bottom row first; the canvas wants the top row first.
  bp_texture_upload__deps: ["$bpCanvas"],
  bp_texture_upload: function(id, width, height, pixels, smooth) {
    var t = bpCanvas.textures[id];
    if (!t || t.canvas.width !== width || t.canvas.height !== height) {
      var c = document.createElement("canvas");
      c.width = width;
      c.height = height;
      t = {canvas: c, tints: new Map(), smooth: true};
      bpCanvas.textures[id] = t;
    }
    t.smooth = !!smooth;
    t.tints.clear();
    var x = t.canvas.getContext("2d");
    var image = x.createImageData(width, height);
    var row = width * 4;
    for (var y = 0; y < height; ++y)
      image.data.set(HEAPU8.subarray(pixels + (height - 1 - y) * row, pixels + (height - y) * row), y * row);
    x.putImageData(image, 0, 0);
  },

  bp_texture_free__deps: ["$bpCanvas"],
  bp_texture_free: function(id) {
    delete bpCanvas.textures[id];
  },

  // `angle` in radians, clockwise on the canvas, about (ax, ay); flip bit 1 mirrors the picture
  // across, bit 2 upside down, inside its rectangle.
  bp_draw_image__deps: ["$bpCanvas"],
  bp_draw_image: function(id, sx, sy, sw, sh, dx, dy, dw, dh, angle, ax, ay, flip, r, g, b, a) {
    var source = bpCanvas.tinted(id, r, g, b);
    if (!source || sw <= 0 || sh <= 0)
      return;
    var ctx = bpCanvas.begin(id, a);
    if (angle !== 0) {
      ctx.translate(ax, ay);
      ctx.rotate(angle);
      ctx.translate(-ax, -ay);
    }
    if (flip) {
      ctx.translate(dx + dw / 2, dy + dh / 2);
      ctx.scale(flip & 1 ? -1 : 1, flip & 2 ? -1 : 1);
      ctx.translate(-(dx + dw / 2), -(dy + dh / 2));
    }
    ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
    if (angle !== 0 || flip)
      ctx.setTransform(1, 0, 0, 1, 0, 0);
  },

  // Nine pieces: the corners kept at `tb` pixels (sb texture pixels), edges and centre stretched.
  bp_draw_sliced__deps: ["$bpCanvas"],
  bp_draw_sliced: function(id, sx, sy, sw, sh, sb, dx, dy, dw, dh, tb, r, g, b, a) {
    var source = bpCanvas.tinted(id, r, g, b);
    if (!source)
      return;
    var ctx = bpCanvas.begin(id, a);
    sb = Math.max(0, Math.min(Math.round(sb), Math.floor(Math.min(sw, sh) / 2)));
    tb = Math.min(tb, dw / 2, dh / 2);
    if (sb <= 0 || tb <= 0) {
      ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
    } else {
      var xs = [sx, sx + sb, sx + sw - sb, sx + sw], ys = [sy, sy + sb, sy + sh - sb, sy + sh];
      var xt = [dx, dx + tb, dx + dw - tb, dx + dw], yt = [dy, dy + tb, dy + dh - tb, dy + dh];
      for (var row = 0; row < 3; ++row)
        for (var column = 0; column < 3; ++column) {
          var pw = xs[column + 1] - xs[column], ph = ys[row + 1] - ys[row];
          var tw = xt[column + 1] - xt[column], th = yt[row + 1] - yt[row];
          if (pw > 0 && ph > 0 && tw > 0 && th > 0)
            ctx.drawImage(source, xs[column], ys[row], pw, ph, xt[column], yt[row], tw, th);
        }
    }
  },

  // A pie of `fill` of the full turn, clockwise from the top, cut out of the picture.
  bp_draw_radial__deps: ["$bpCanvas"],
  bp_draw_radial: function(id, sx, sy, sw, sh, dx, dy, dw, dh, fill, r, g, b, a) {
    var source = bpCanvas.tinted(id, r, g, b);
    if (!source)
      return;
    var ctx = bpCanvas.begin(id, a);
    var cx = dx + dw / 2, cy = dy + dh / 2;
    // The pie's clip is lifted again by restore, which takes the known state with it.
    ctx.save();
    ctx.beginPath();
    ctx.moveTo(cx, cy);
    ctx.arc(cx, cy, Math.hypot(dw, dh), -Math.PI / 2, -Math.PI / 2 + fill * 2 * Math.PI, false);
    ctx.closePath();
    ctx.clip();
    ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
    ctx.restore();
  },

  bp_fill_rect__deps: ["$bpCanvas"],
  bp_fill_rect: function(x, y, w, h, r, g, b, a) {
    bpCanvas.alpha(1);
    bpCanvas.fill(bpCanvas.rgba(r, g, b, Math.max(0, Math.min(1, a))));
    bpCanvas.ctx.fillRect(x, y, w, h);
  },

  // Text in the shipped font (the page loads it as "BPSans"), broken at spaces to fit `wrap`
  // pixels when positive and at line breaks, each line aligned by `column` (left, centre,
  // right), the block placed in the box by `row` (top, middle, bottom). Line metrics are the
  // font's: a line is 1.164 em high with its baseline 0.928 em below its top.
  bp_draw_text__deps: ["$bpCanvas"],
  bp_draw_text: function(textPointer, size, bold, wrap, column, row, x, y, w, h, r, g, b, a) {
    var ctx = bpCanvas.ctx;
    var text = UTF8ToString(textPointer);
    var font = (bold ? "bold " : "") + size + "px BPSans, sans-serif";
    if (bpCanvas.state.font !== font)
      ctx.font = bpCanvas.state.font = font;
    var lines = bpCanvas.lines(font, text, wrap);
    var lineHeight = Math.round(size * 1.164);
    var height = lines.length * lineHeight;
    var top = row === 0 ? y : row === 1 ? y + (h - height) / 2 : y + h - height;
    var left = column === 0 ? x : column === 1 ? x + w / 2 : x + w;
    var align = column === 0 ? "left" : column === 1 ? "center" : "right";
    if (bpCanvas.state.align !== align)
      ctx.textAlign = bpCanvas.state.align = align;
    bpCanvas.alpha(Math.max(0, Math.min(1, a)));
    bpCanvas.fill(bpCanvas.rgba(r, g, b, 1));
    for (var i = 0; i < lines.length; ++i)
      ctx.fillText(lines[i], Math.round(left), Math.round(top + i * lineHeight + size * 0.928));
  }
});
