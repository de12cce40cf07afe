// Draws a detailed test panorama in the browser (fine lines, text, gradients and noise, so it
// compresses like a photograph rather than flat colour) and returns it as JPEG bytes.
export async function drawPanorama(page, width, height, seed) {
    const base64 = await page.evaluate(async ({ width, height, seed }) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const ctx = canvas.getContext('2d');
        let state = seed * 7919 + 1;
        const random = () => {
            state = (state * 1103515245 + 12345) % 2147483648;
            return state / 2147483648;
        };
        const sky = ctx.createLinearGradient(0, 0, 0, height);
        sky.addColorStop(0, `hsl(${(seed * 47) % 360}, 60%, 70%)`);
        sky.addColorStop(0.5, `hsl(${(seed * 47 + 40) % 360}, 35%, 55%)`);
        sky.addColorStop(1, `hsl(${(seed * 47 + 90) % 360}, 40%, 25%)`);
        ctx.fillStyle = sky;
        ctx.fillRect(0, 0, width, height);
        for (let i = 0; i < 2500; i++) {
            ctx.fillStyle = `hsla(${Math.floor(random() * 360)}, ${40 + random() * 50}%, ${20 + random() * 60}%, ${0.3 + random() * 0.6})`;
            const w = 10 + random() * width / 40;
            const h = 10 + random() * height / 20;
            ctx.fillRect(random() * width, height * 0.3 + random() * height * 0.6, w, h);
        }
        ctx.strokeStyle = 'rgba(255,255,255,.45)';
        ctx.lineWidth = 1;
        for (let x = 0; x < width; x += 64) {
            ctx.beginPath();
            ctx.moveTo(x + 0.5, 0);
            ctx.lineTo(x + 0.5, height);
            ctx.stroke();
        }
        ctx.fillStyle = '#fff';
        ctx.font = `${Math.round(height / 80)}px sans-serif`;
        for (let i = 0; i < 1200; i++) ctx.fillText(`scene ${seed} · ${i}`, random() * width, random() * height);
        // Grain over everything, as a camera gives it.
        const tile = ctx.createImageData(512, 512);
        for (let i = 0; i < tile.data.length; i += 4) {
            const v = Math.floor(random() * 60);
            tile.data[i] = tile.data[i + 1] = tile.data[i + 2] = v;
            tile.data[i + 3] = 40;
        }
        const grain = document.createElement('canvas');
        grain.width = grain.height = 512;
        grain.getContext('2d').putImageData(tile, 0, 0);
        ctx.fillStyle = ctx.createPattern(grain, 'repeat');
        ctx.fillRect(0, 0, width, height);
        const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
        return btoa(text);
    }, { width, height, seed });
    return Buffer.from(base64, 'base64');
}
