// The main window's client area, drawn on one canvas as the desktop paints it: the same
// rectangles in the same order, from the rules' data (core.js) and the desktop's style colours
// (desktop.js). Text is the browser's: the same font, size and place.

const css = (rgb) => `rgb(${rgb[0]},${rgb[1]},${rgb[2]})`;

export class View {
  constructor(canvas, data, desktop, pictures) {
    this.canvas = canvas;
    this.data = data;
    this.layout = data.layout;
    // As CSS colours once, so that drawing parses none.
    this.style = Object.fromEntries(Object.entries(desktop.style).map(([k, v]) => [k, css(v)]));
    this.font = desktop.labelFont;
    this.pictures = pictures; // ratio -> { title }
    this.colours = data.colours.map(css);
    this.ratio = 1;
  }

  // The surface for the screen's density: at 2 and 3 the pictures rendered at that ratio.
  fit(devicePixelRatio) {
    const [w, h] = this.layout.client;
    this.ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    this.canvas.width = Math.round(w * this.ratio);
    this.canvas.height = Math.round(h * this.ratio);
    this.canvas.style.width = `${w}px`;
    this.canvas.style.height = `${h}px`;
  }

  pictureRatio() { return Math.min(3, Math.max(1, Math.ceil(this.ratio - 0.01))); }

  // state: { title, board, highlights[4], score, colourOf(piece) }
  draw(state) {
    const c = this.canvas.getContext('2d', { alpha: false });
    const L = this.layout;
    c.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
    c.imageSmoothingEnabled = false;
    c.fillStyle = this.style.window;
    c.fillRect(0, 0, L.client[0], L.client[1]);

    // On the window's own surface, back to front: shpRed, shpBlue, shpYellow, shpGreen, Label1,
    // lblScore, Shape1.
    const ink = this.style.windowText;
    state.highlights.forEach((shown, slot) => {
      if (shown) this.outline(c, L.highlights[slot], ink);
    });
    c.fillStyle = ink;
    c.font = `${this.font.bold ? 'bold ' : ''}${this.font.pixelSize}px "${this.font.family}", sans-serif`;
    c.textBaseline = 'bottom';
    c.fillText('Score', L.scoreCaption[0], L.scoreCaption[1] + L.labelLine);
    c.fillText(state.score, L.score[0], L.score[1] + L.labelLine);
    this.outline(c, L.scoreFrame, ink);

    // The boxes, back to front: pctFColor, pctRed, pctBlue, pctYellow, pctGreen, pctTitle.
    if (state.board) this.drawBoard(c, state);
    this.data.playingColours.forEach((colour, slot) => {
      const r = L.palette[slot];
      c.fillStyle = this.colours[colour];
      c.fillRect(r[0], r[1], r[2], r[3]);
      this.sunken(c, r);
    });
    if (state.title) {
      this.sunken(c, L.title);
      const e = L.sunkenEdge;
      const picture = this.pictures.title(this.pictureRatio());
      c.drawImage(picture, L.title[0] + e, L.title[1] + e, L.title[2] - 2 * e, L.title[3] - 2 * e);
    }
  }

  drawBoard(c, state) {
    const L = this.layout;
    const e = L.sunkenEdge;
    this.sunken(c, L.board);
    const x0 = L.board[0] + e;
    const y0 = L.board[1] + e;
    const w = L.board[2] - 2 * e;
    const h = L.board[3] - 2 * e;
    c.save();
    c.beginPath();
    c.rect(x0, y0, w, h);
    c.clip();
    c.fillStyle = this.colours[0];
    c.fillRect(x0, y0, w, h);
    c.fillStyle = 'rgb(0,0,0)';
    for (const column of L.boardPictureDots) c.fillRect(x0 + column, y0 + h - 1, 1, 1);
    // From the bottom of the stack to the top, so the upper piece shows where two meet.
    const order = this.data.stackOrder;
    for (let i = order.length - 1; i >= 0; i--) {
      const piece = order[i];
      const [, , rect, border] = this.data.pieces[piece];
      const r = [x0 + rect[0], y0 + rect[1], rect[2], rect[3]];
      c.fillStyle = this.colours[state.colourOf(piece)];
      c.fillRect(r[0], r[1], r[2], r[3]);
      if (border === 1) this.outline(c, r, 'rgb(0,0,0)');
      else if (border === 2) this.sunken(c, r);
    }
    c.restore();
  }

  // One pixel along the inside of the rectangle.
  outline(c, [x, y, w, h], colour) {
    c.fillStyle = colour;
    c.fillRect(x, y, w, 1);
    c.fillRect(x, y + h - 1, w, 1);
    c.fillRect(x, y + 1, 1, h - 2);
    c.fillRect(x + w - 1, y + 1, 1, h - 2);
  }

  // The toolkit's two-pixel sunken edge, ring by ring as the desktop draws it.
  sunken(c, [x, y, w, h]) {
    const s = this.style;
    const fill = (colour, rx, ry, rw, rh) => {
      c.fillStyle = colour;
      c.fillRect(rx, ry, rw, rh);
    };
    fill(s.dark, x, y, w - 1, 1);
    fill(s.dark, x, y + 1, 1, h - 2);
    fill(s.light, x, y + h - 1, w, 1);
    fill(s.light, x + w - 1, y, 1, h - 1);
    fill(s.shadow, x + 1, y + 1, w - 3, 1);
    fill(s.shadow, x + 1, y + 2, 1, h - 4);
    fill(s.mid, x + 1, y + h - 2, w - 2, 1);
    fill(s.mid, x + w - 2, y + 1, 1, h - 3);
  }

  // What lies under a point of the client area: { palette: slot } over a palette box, { piece }
  // over a piece, { board: true } between pieces, or null; the title picture covers the strip.
  hit(state, x, y, pieceAt) {
    const L = this.layout;
    const inside = (r) => x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
    if (state.title && inside(L.title)) return null;
    for (let slot = 0; slot < L.palette.length; slot++) {
      if (inside(L.palette[slot])) return { palette: slot };
    }
    if (state.board && inside(L.board)) {
      const e = L.sunkenEdge;
      const piece = pieceAt(Math.floor(x) - L.board[0] - e, Math.floor(y) - L.board[1] - e);
      return piece >= 0 ? { piece } : { board: true };
    }
    return null;
  }
}
