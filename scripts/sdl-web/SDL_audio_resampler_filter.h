/* The resampler's filter, a kaiser-windowed sinc, worked out on first use
   (as SDL itself once did) instead of kept as 20 KB of tables in the download. */
#define RESAMPLER_ZERO_CROSSINGS 5
#define RESAMPLER_BITS_PER_SAMPLE 16
#define RESAMPLER_SAMPLES_PER_ZERO_CROSSING (1 << ((RESAMPLER_BITS_PER_SAMPLE / 2) + 1))
#define RESAMPLER_FILTER_SIZE ((RESAMPLER_SAMPLES_PER_ZERO_CROSSING * RESAMPLER_ZERO_CROSSINGS) + 1)

static float ResamplerFilter[RESAMPLER_FILTER_SIZE];
static float ResamplerFilterDifference[RESAMPLER_FILTER_SIZE];

/* The modified bessel function of the first kind, order 0. */
static double ResamplerBessel(const double x)
{
    const double xdiv2 = x / 2.0;
    double i0 = 1.0, f = 1.0;
    int i = 1;
    for (;;) {
        const double diff = SDL_pow(xdiv2, i * 2) / SDL_pow(f, 2);
        if (diff < 1.0e-21f) {
            break;
        }
        i0 += diff;
        i++;
        f *= (double)i;
    }
    return i0;
}

static void PrepareResampleFilter(void)
{
    static int prepared = 0;
    const double beta = 0.1102 * (80.0 - 8.7); /* 80 dB down, as the shipped tables */
    const int lenm1 = RESAMPLER_FILTER_SIZE - 1;
    const int lenm1div2 = lenm1 / 2;
    double bessel_beta;
    int i;
    if (prepared) {
        return;
    }
    bessel_beta = ResamplerBessel(beta);
    ResamplerFilter[0] = 1.0f;
    for (i = 1; i < RESAMPLER_FILTER_SIZE; i++) {
        const double kaiser = ResamplerBessel(beta * SDL_sqrt(1.0 - SDL_pow(((i - lenm1) / 2.0) / lenm1div2, 2.0))) / bessel_beta;
        ResamplerFilter[RESAMPLER_FILTER_SIZE - i] = (float)kaiser;
    }
    for (i = 1; i < RESAMPLER_FILTER_SIZE; i++) {
        const float x = (((float)i) / ((float)RESAMPLER_SAMPLES_PER_ZERO_CROSSING)) * ((float)M_PI);
        ResamplerFilter[i] *= SDL_sinf(x) / x;
        ResamplerFilterDifference[i - 1] = ResamplerFilter[i] - ResamplerFilter[i - 1];
    }
    ResamplerFilterDifference[lenm1] = 0.0f;
    prepared = 1;
}
